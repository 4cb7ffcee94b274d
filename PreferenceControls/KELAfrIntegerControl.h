//===- KELAfrIntegerControl.h - What the integer controls share -*- C++ -*-===//
#pragma once

#include "KELAfrControlDispatch.h"
#include "KELCAfrPreferenceControl.h"

/// The common part of the int, short and unsigned int controls: four value
/// components (the first is the value; colours use all four), the metadata
/// default texts, and the spin box, slider and magnitude paths. The other
/// representation types (colours, combos, radio groups, line types ...) are
/// chosen here but their fields come with the enumerated controls; until
/// then such a control builds its form item without value fields.
///
/// Integers are written as "%d" ("%u" for unsigned int) and read the same
/// way; a text that does not read leaves the value as it was.
template <typename T> class KELAfrIntegerControl : public KELCAfrPreferenceControl {
public:
  HRESULT BuildControl() override;
  HRESULT LoadFromSetting() override;
  HRESULT RefreshFromSetting() override;
  HRESULT OnValueChanged(const KELUnicodeString &name, KELBaseUnknown *value, const KELString &event,
                         KELUnicodeString &status) override;
  HRESULT SetValueText(const KELUnicodeString &text) override;

  /// The path the build took.
  KELAfrControlDispatch::Path GetBuildPath() const { return _path; }
  T GetValue() const { return _values[0]; }

protected:
  explicit KELAfrIntegerControl(const Arguments &arguments);
  ~KELAfrIntegerControl() override = default;

  /// "IntControl", "ShortControl" or "UIntControl".
  virtual const char *FormItemPrefix() const = 0;

private:
  static constexpr bool IsUnsigned = std::is_unsigned_v<T>;
  static KELString Format(T value);
  static bool Read(const KELString &text, T &value);
  /// The runtime value of the ".Init" script, when more info asks for it.
  void ApplyRuntimeValue(T &value) const;
  void BuildNumberField(KELCAfrFormItem &formItem, const KELString &resourceFile, bool slider, double min,
                        double max, double step);
  void BuildMagnitudeField(KELCAfrFormItem *formItem, const KELString &resourceFile, double min, double max,
                           double step);
  /// The new value of a change reported by the form; false for a value of
  /// another kind.
  bool ValueOf(KELBaseUnknown *value, T &number) const;

  T _values[4] = {256, 256, 256, 256};
  bool _valueArray = false;
  KELAfrControlDispatch::Path _path = KELAfrControlDispatch::Path::None;
};

extern template class KELAfrIntegerControl<int>;
extern template class KELAfrIntegerControl<short>;
extern template class KELAfrIntegerControl<unsigned int>;
