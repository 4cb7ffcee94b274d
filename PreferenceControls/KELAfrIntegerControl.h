//===- KELAfrIntegerControl.h - What the integer controls share -*- C++ -*-===//
#pragma once

#include "KELAfrColourText.h"
#include "KELAfrControlDispatch.h"
#include "KELCAfrPreferenceControl.h"

#include <vector>

struct KELAfrGraphicChoice;

/// The common part of the int, short and unsigned int controls: four value
/// components (the first is the value; colours use all four), the metadata
/// default texts, the stored values of the options of a choice, and the
/// fields of each representation: spin box, slider, magnitude field, check
/// box, combo, radio group, image combo, colour, date and the picture choosers (line
/// types, thicknesses, symbols, cursors, arrows, centre marks).
///
/// A choice shows only valid values: a stored value outside the options or
/// the chooser's range is shown as the default, and the setting keeps it
/// until the user changes the field.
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
  KELListValKELUnicodeString GetValueTexts() const override { return _valueTexts; }

  /// The path the build took.
  KELAfrControlDispatch::Path GetBuildPath() const { return _path; }
  T GetValue() const { return _values[0]; }
  /// The stored value of each option of a combo, radio group or image
  /// combo, in option order.
  const std::vector<int> &GetStoredValues() const { return _storedValues; }

protected:
  explicit KELAfrIntegerControl(const Arguments &arguments);
  ~KELAfrIntegerControl() override = default;

  /// "IntControl", "ShortControl" or "UIntControl".
  virtual const char *FormItemPrefix() const = 0;

private:
  static constexpr bool IsUnsigned = std::is_unsigned_v<T>;
  using Path = KELAfrControlDispatch::Path;
  static KELString Format(T value);
  static bool Read(const KELString &text, T &value);
  /// The runtime value of the ".Init" script, when more info asks for it.
  void ApplyRuntimeValue(T &value) const;
  void BuildNumberField(KELCAfrFormItem &formItem, const KELString &resourceFile, bool slider, double min, double max,
                        double step);
  void KeepUnsigned(KELCAfrFormItem &formItem) const;
  void BuildMagnitudeField(KELCAfrFormItem *formItem, const KELString &resourceFile, double min, double max,
                           double step);
  /// The new value of a change reported by the form; false for a value of
  /// another kind.
  bool ValueOf(KELBaseUnknown *value, T &number) const;

  void BuildChoice(KELCAfrFormItem &formItem, const MetadataValues &metadata);
  /// The shown value of a choice: the default (`firstValid` when it is not
  /// valid), then the runtime value and the stored setting when they are.
  void ApplyValueRule(T firstValid);
  /// Whether the chosen representation can show `value`: one of the
  /// options' stored values, a value of the chooser's range, or any value.
  bool Accepts(long long value) const;
  /// The 0-based position of `value` in the stored values, or -1.
  int StoredValueIndex(long long value) const;
  void BuildCombo(KELCAfrFormItem &formItem);
  /// A radio group of titled options, or of the metadata "enum" values.
  void BuildRadio(KELCAfrFormItem &formItem, const MetadataValues &metadata);
  void BuildImageCombo(KELCAfrFormItem &formItem);
  void BuildGraphic(KELCAfrFormItem &formItem);
  void BuildDate(KELCAfrFormItem &formItem);
  /// A check box of the values 0 and 1.
  void BuildCheckBox(KELCAfrFormItem &formItem);
  void BuildColour(KELCAfrFormItem &formItem, const MetadataValues &metadata);
  /// Adds the value field `name` of type "int" after the indentation and the
  /// label, with its sizes and tweaker.
  void AddIntegerField(KELCAfrFormItem &formItem, const KELString &name, int shown, float labelHeight,
                       const KELMathPoint2Df &size, const KELString &tweakerClass);

  KELAfrColourText::Components Colour() const;
  void SetColour(const KELAfrColourText::Components &colour);
  /// Reads the stored colour over the components; only components 0 to 255
  /// count.
  void ReadColour();
  HRESULT ShowColourText(const KELUnicodeString &text);
  HRESULT ShowChoiceText(const KELUnicodeString &text);
  HRESULT ShowRadioText(const KELUnicodeString &text);
  HRESULT ShowImageText(const KELUnicodeString &text);
  HRESULT ShowGraphicText(const KELUnicodeString &text);
  HRESULT ColourChanged(KELBaseUnknown *value, KELUnicodeString &status);
  HRESULT ChoiceChanged(KELBaseUnknown *value, KELUnicodeString &status);
  HRESULT RadioChanged(KELBaseUnknown *value, const KELString &event, KELUnicodeString &status);
  /// Writes `number` (unless only the new text is asked) and makes it the
  /// value.
  HRESULT Store(T number, KELUnicodeString &status);
  bool IsColour() const { return _path == Path::Colour; }

  T _values[4] = {256, 256, 256, 256};
  /// The value shown when the setting holds none.
  T _default = 1;
  bool _valueArray = false;
  Path _path = Path::None;
  std::vector<int> _storedValues;
  /// The metadata default texts, then the titles of a combo's options.
  KELListValKELUnicodeString _valueTexts;
  const KELAfrGraphicChoice *_graphic = nullptr;
  /// Number of colour components stored: 4 when the metadata default has an
  /// alpha, else 3.
  int _colourCount = 3;
};

extern template class KELAfrIntegerControl<int>;
extern template class KELAfrIntegerControl<short>;
extern template class KELAfrIntegerControl<unsigned int>;
