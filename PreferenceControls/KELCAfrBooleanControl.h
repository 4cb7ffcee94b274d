//===- KELCAfrBooleanControl.h - The control of a boolean setting -*- C++ -*-===//
#pragma once

#include "KELCAfrPreferenceControl.h"

/// Shows a "boolean" setting as a check box (form item Name + "Element").
/// The default is the metadata's last "default" value, replaced by the
/// message Name + ".Default" when the catalog has one; only "true", "True"
/// and "1" count as true. The value is read and written as int, or as
/// unsigned int when the metadata node's "StorageType" attribute says
/// "uint"; a stored value above 1 shows the default.
class KELCAfrBooleanControl : public KELCAfrPreferenceControl {
  KEL_DECLARE_CLASS(KELCAfrBooleanControl)
public:
  explicit KELCAfrBooleanControl(const Arguments &arguments);

  HRESULT BuildControl() override;
  HRESULT LoadFromSetting() override;
  HRESULT RefreshFromSetting() override;
  HRESULT OnValueChanged(const KELUnicodeString &name, KELBaseUnknown *value, const KELString &event,
                         KELUnicodeString &status) override;
  HRESULT SetValueText(const KELUnicodeString &text) override;

  int GetDefault() const { return _default; }

protected:
  ~KELCAfrBooleanControl() override = default;

private:
  bool StoresUnsigned() const;
  /// Reads the setting into `value`; untouched when nothing is read.
  void ReadStored(int &value) const;
  KELString MetadataDefault() const;

  int _default = 0;
};
