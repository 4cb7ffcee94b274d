//===- KELAfrRealControl.h - What the float and double controls share -*- C++ -*-===//
#pragma once

#include "KELAfrControlDispatch.h"
#include "KELCAfrPreferenceControl.h"

/// The common part of the float and double controls: a default member
/// (initially 1.0) shown in a spin box, a slider or a magnitude field.
/// Values are written as "%g", or as "%0.9f" when the feature switch
/// "PrefFloatingPointPrecision" is on (read when a control is made), and
/// read with NRV::ConvertToNumEx, falling back to "%le". A stored double of
/// exactly -1.0 counts as not stored.
template <typename T> class KELAfrRealControl : public KELCAfrPreferenceControl {
public:
  HRESULT BuildControl() override;
  HRESULT LoadFromSetting() override;
  HRESULT RefreshFromSetting() override;
  HRESULT OnValueChanged(const KELUnicodeString &name, KELBaseUnknown *value, const KELString &event,
                         KELUnicodeString &status) override;
  HRESULT SetValueText(const KELUnicodeString &text) override;

  KELAfrControlDispatch::Path GetBuildPath() const { return _path; }
  T GetDefaultValue() const { return _default; }
  /// `value` as this class writes its value text.
  static KELString Format(T value);

protected:
  explicit KELAfrRealControl(const Arguments &arguments);
  ~KELAfrRealControl() override = default;

  /// "FloatControl" or "DoubleControl".
  virtual const char *FormItemPrefix() const = 0;

private:
  static bool &PreciseFormat();
  /// Reads the setting into `value`; a double of -1.0 is not taken.
  void ReadStored(T &value) const;
  void ApplyRuntimeValue(T &value) const;
  void BuildNumberField(KELCAfrFormItem &formItem, const KELString &resourceFile, T value, double min, double max,
                        double step);
  void BuildMagnitudeField(KELCAfrFormItem *formItem, const KELString &resourceFile, T value, double min, double max,
                           double step);
  bool ValueOf(KELBaseUnknown *value, double &number) const;

  T _default = 1.0;
  KELAfrControlDispatch::Path _path = KELAfrControlDispatch::Path::None;
};

extern template class KELAfrRealControl<float>;
extern template class KELAfrRealControl<double>;
