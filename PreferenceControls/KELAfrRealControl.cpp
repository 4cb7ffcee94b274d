//===- KELAfrRealControl.cpp - What the float and double controls share ---===//
#include "KELAfrRealControl.h"

#include "KELAfrNumberText.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"
#include "KELPlatformQueries.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {
// The number a float stands for: the shortest decimal that reads back as the
// same float (0.3), not its binary value widened to a double (0.300000011920929).
double Shown(float value) {
  // Written without a precision, std::to_chars gives the shortest digits that read back as the
  // same float.
  char text[32];
  // Starts as the widened value, which is what the caller gets should the conversion to text fail.
  double shown = value;
  std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  if (written.ec == std::errc())
    std::from_chars(text, written.ptr, shown);
  return shown;
}

double Shown(double value) { return value; }
} // namespace

template <typename T>
KELAfrRealControl<T>::KELAfrRealControl(const Arguments &arguments) : KELCAfrPreferenceControl(arguments) {
  // Sets the format for existing controls of the same T too, since the flag is shared.
  PreciseFormat() = IsNewRecordVersion("PrefFloatingPointPrecision", 1) != 0;
}

// A static of a template: the float controls share one flag and the double controls another. It is
// static because Format is, and it has no control to ask.
template <typename T> bool &KELAfrRealControl<T>::PreciseFormat() {
  static bool precise = false;
  return precise;
}

template <typename T> KELString KELAfrRealControl<T>::Format(T value) {
  return KELAfrNumberText::FromReal(static_cast<double>(value), PreciseFormat());
}

template <typename T> void KELAfrRealControl<T>::ReadStored(T &value) const {
  // Reads into a copy, so a failed or refused read leaves the caller's number, be it the default,
  // the runtime value or the text on show.
  T read = value;
  if (!ReadSettingValue(&read))
    return;
  // Compiled for double only; a float setting of -1.0 is taken like another number.
  if constexpr (std::is_same_v<T, double>)
    if (read == -1.0)
      return;
  value = read;
}

template <typename T> void KELAfrRealControl<T>::ApplyRuntimeValue(T &value) const {
  // A runtime text that is empty or does not read as a number leaves `value` alone.
  KELUnicodeString text = RuntimeValue();
  double number = 0;
  if (!text.IsEmpty() && KELAfrNumberText::ReadReal(text.ConvertToChar(), number))
    value = static_cast<T>(number);
}

template <typename T> HRESULT KELAfrRealControl<T>::BuildControl() {
  if (!ControlForm())
    return S_OK;
  MetadataValues metadata = ReadMetadataValues();
  // ReadReal leaves a number untouched when its text does not read, so 1.0 is the fallback for the
  // four of them.
  double min = 1.0, max = 1.0, step = 1.0, value = 1.0;
  KELAfrNumberText::ReadReal(metadata.min, min);
  KELAfrNumberText::ReadReal(metadata.max, max);
  KELAfrNumberText::ReadReal(metadata.step, step);

  KELString resourceFile = GetResourceFile();
  RangeKeys keys = ReadRangeKeys(resourceFile);
  KELString defaultText = keys.defaultText;
  // The resource's default text goes first. Otherwise the last metadata default counts; the list
  // is indexed from 1, so Size() is the index of its last entry.
  if (defaultText.IsEmpty() && !metadata.defaults.IsEmpty())
    defaultText = metadata.defaults[metadata.defaults.Size()].ConvertToChar();
  KELAfrNumberText::ReadReal(defaultText, value);

  KELSmartPtr<KELCAfrFormItem> formItem = CreateFormItem(FormItemPrefix() + Name());
  // Must be set before BuildNumberField, which picks its tweaker from _path. The last argument is
  // false when the ends are equal, as when neither text reads and both stay 1.0; with a min of 0
  // and no max it is true, 0 against 1.
  _path = KELAfrControlDispatch::Choose(KELAfrControlDispatch::Family::Real, GetRepresentationType(), MoreInfo(),
                                        min != max);
  if (formItem && _path == KELAfrControlDispatch::Path::Magnitude)
    BuildMagnitudeField(formItem.Get(), resourceFile, static_cast<T>(value), min, max, step);
  else if (formItem)
    BuildNumberField(*formItem, resourceFile, static_cast<T>(value), min, max, step);
  ApplyHelpTexts();
  return S_OK;
}

template <typename T>
void KELAfrRealControl<T>::BuildNumberField(KELCAfrFormItem &formItem, const KELString &resourceFile, T value,
                                            double min, double max, double step) {
  // The order sets the precedence: default 2, runtime value 3 and stored 5 show 5, while _default
  // stays 2 for a later LoadFromSetting.
  _default = value;
  ApplyRuntimeValue(value);
  ReadStored(value);
  double shown = Shown(value);
  bool slider = _path == KELAfrControlDispatch::Path::Slider;
  BuildSpinner(formItem, resourceFile, shown, min, max, step, "double",
               slider ? "KELAfrCtlTweakerDoubleSlider" : "KELAfrCtlTweakerDoubleSpinBox");
  // Cast back to T, the text takes the form that LoadFromSetting writes: a float 0.3 gives "0.3",
  // or "0.300000012" in the precise format.
  RecordValueText(KELUnicodeString(Format(static_cast<T>(shown))));
}

template <typename T>
void KELAfrRealControl<T>::BuildMagnitudeField(KELCAfrFormItem *formItem, const KELString &resourceFile, T value,
                                               double min, double max, double step) {
  MagnitudeRange range = ReadMagnitudeRange(resourceFile, min, max, step);
  // The default is clamped to the ends whose flags are set: with a maximum of 10, a default of 12
  // becomes 10. This comes before _default is set, because the fallback below relies on it being
  // in range.
  if (range.minFlag && value < range.min)
    value = static_cast<T>(range.min);
  else if (range.maxFlag && value > range.max)
    value = static_cast<T>(range.max);
  _default = value;
  ApplyRuntimeValue(value);
  ReadStored(value);
  // A runtime or stored value out of range is not clamped but dropped for the default: with the
  // range 0 to 10 and a default of 4, a stored 15 shows 4. The ends themselves are in range.
  if ((range.minFlag && value < range.min) || (range.maxFlag && value > range.max))
    value = _default;
  SetupMagnitude(formItem, Shown(value), range);
  RecordValueText(KELUnicodeString(Format(value)));
}

template <typename T> HRESULT KELAfrRealControl<T>::LoadFromSetting() {
  // A setting that holds nothing any more (after a reset) shows the default.
  T value = _default;
  ReadStored(value);
  return SetValueText(KELUnicodeString(Format(value)));
}

template <typename T> HRESULT KELAfrRealControl<T>::RefreshFromSetting() {
  // No text has been recorded yet, so there is nothing on show to bring up to date.
  if (ValueText().IsEmpty())
    return S_OK;
  // Unlike LoadFromSetting, this starts from the number on show, so a setting that yields nothing
  // leaves it there. The default serves only when the recorded text does not read.
  double number = static_cast<double>(_default);
  KELAfrNumberText::ReadReal(ValueText().ConvertToChar(), number);
  T value = static_cast<T>(number);
  ReadStored(value);
  KELString text = Format(value);
  // Both texts get a decimal point first, so that "0,5" and "0.5" do not count as a change under a
  // locale with a decimal comma.
  if (KELAfrNumberText::DotDecimal(text) != KELAfrNumberText::DotDecimal(ValueText().ConvertToChar()))
    return SetValueText(KELUnicodeString(text));
  return S_OK;
}

template <typename T> HRESULT KELAfrRealControl<T>::SetValueText(const KELUnicodeString &text) {
  if (!ControlForm())
    return S_OK;
  double number = 0;
  bool read = KELAfrNumberText::ReadReal(text.ConvertToChar(), number);
  if (ShowsMagnitude()) {
    if (read)
      ShowStoredMagnitude(number);
  } else if (read && !std::isnan(number)) {
    SetFieldValue(KELSmartPtr<KELBoxingOfdouble>::Adopt(new KELBoxingOfdouble(number)).Get());
  }
  // Recorded even when the text did not read and the field was left alone.
  RecordValueText(text);
  return S_OK;
}

// Turns the kinds of value a change may carry into one double; `number` stays untouched when the
// result is false.
template <typename T> bool KELAfrRealControl<T>::ValueOf(KELBaseUnknown *value, double &number) const {
  if (auto *boxedDouble = dynamic_cast<KELBoxingOfdouble *>(value)) {
    number = boxedDouble->GetValue();
    return true;
  }
  if (auto *boxedInt = dynamic_cast<KELBoxingOfint *>(value)) {
    number = boxedInt->GetValue();
    return true;
  }
  if (KELAfrMagnitudeField::ParameterOf(value)) {
    number = ValueFromParameter(value);
    return true;
  }
  return false;
}

template <typename T>
HRESULT KELAfrRealControl<T>::OnValueChanged(const KELUnicodeString &, KELBaseUnknown *value, const KELString &,
                                             KELUnicodeString &status) {
  double number = 0;
  if (!ValueOf(value, number))
    return E_INVALIDARG;
  // Narrowed to T before formatting, so the text and the setting come from the same number.
  // WriteSettingValue gets a bare pointer, so the variable must have the setting's own type.
  T stored = static_cast<T>(number);
  KELUnicodeString text(Format(stored));
  // A caller that wants only the text gets it in `status`, even without a page; neither the
  // setting nor the recorded text changes.
  if (AsksOnlyNewText(status)) {
    status = text;
    return S_OK;
  }
  if (!Page())
    return S_OK;
  CompleteRepositories();
  WriteSettingValue(&stored);
  RecordValueText(text);
  return S_OK;
}

// The member definitions live in this file and the header declares these instantiations extern, so
// a control for another T needs its own line in both places.
template class KELAfrRealControl<float>;
template class KELAfrRealControl<double>;
