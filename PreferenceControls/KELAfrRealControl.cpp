//===- KELAfrRealControl.cpp - What the float and double controls share ---===//
#include "KELAfrRealControl.h"

#include "KELAfrNumberText.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"
#include "KELPlatformQueries.h"

#include <cmath>

template <typename T>
KELAfrRealControl<T>::KELAfrRealControl(const Arguments &arguments) : KELCAfrPreferenceControl(arguments) {
  PreciseFormat() = IsNewRecordVersion("PrefFloatingPointPrecision", 1) != 0;
}

template <typename T> bool &KELAfrRealControl<T>::PreciseFormat() {
  static bool precise = false;
  return precise;
}

template <typename T> KELString KELAfrRealControl<T>::Format(T value) {
  return KELAfrNumberText::FromReal(static_cast<double>(value), PreciseFormat());
}

template <typename T> void KELAfrRealControl<T>::ReadStored(T &value) const {
  T read = value;
  if (!ReadSettingValue(&read))
    return;
  if constexpr (std::is_same_v<T, double>)
    if (read == -1.0)
      return;
  value = read;
}

template <typename T> void KELAfrRealControl<T>::ApplyRuntimeValue(T &value) const {
  if (!WantsRuntimeValues())
    return;
  KELUnicodeString text;
  GetInitValue(text);
  double number = 0;
  if (!text.IsEmpty() && KELAfrNumberText::ReadReal(text.ConvertToChar(), number))
    value = static_cast<T>(number);
}

template <typename T> HRESULT KELAfrRealControl<T>::BuildControl() {
  if (!_controlForm)
    return S_OK;
  MetadataValues metadata = ReadMetadataValues();
  double min = 1.0, max = 1.0, step = 1.0, value = 1.0;
  KELAfrNumberText::ReadReal(metadata.min, min);
  KELAfrNumberText::ReadReal(metadata.max, max);
  KELAfrNumberText::ReadReal(metadata.step, step);

  KELString resourceFile = GetResourceFile();
  RangeKeys keys = ReadRangeKeys(resourceFile);
  KELString defaultText = keys.defaultText;
  if (defaultText.IsEmpty() && !metadata.defaults.IsEmpty())
    defaultText = metadata.defaults[metadata.defaults.Size()].ConvertToChar();
  KELAfrNumberText::ReadReal(defaultText, value);

  KELSmartPtr<KELCAfrFormItem> formItem = CreateFormItem(FormItemPrefix() + _settingName.ConvertToChar());
  _path = KELAfrControlDispatch::Choose(KELAfrControlDispatch::Family::Real, _representationType, _moreInfo,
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
  _default = value;
  ApplyRuntimeValue(value);
  ReadStored(value);
  double shown = static_cast<double>(value);
  bool slider = _path == KELAfrControlDispatch::Path::Slider;
  BuildSpinner(formItem, resourceFile, shown, min, max, step, "double",
               slider ? "KELAfrCtlTweakerDoubleSlider" : "KELAfrCtlTweakerDoubleSpinBox");
  _valueText = KELUnicodeString(Format(static_cast<T>(shown)));
}

template <typename T>
void KELAfrRealControl<T>::BuildMagnitudeField(KELCAfrFormItem *formItem, const KELString &resourceFile, T value,
                                               double min, double max, double step) {
  MagnitudeRange range = ReadMagnitudeRange(resourceFile, min, max, step);
  if (range.minFlag && value < range.min)
    value = static_cast<T>(range.min);
  else if (range.maxFlag && value > range.max)
    value = static_cast<T>(range.max);
  _default = value;
  ApplyRuntimeValue(value);
  ReadStored(value);
  if ((range.minFlag && value < range.min) || (range.maxFlag && value > range.max))
    value = _default;
  SetupMagnitude(formItem, static_cast<double>(value), range);
  _valueText = KELUnicodeString(Format(value));
}

template <typename T> HRESULT KELAfrRealControl<T>::LoadFromSetting() {
  ReadStored(_default);
  return SetValueText(KELUnicodeString(Format(_default)));
}

template <typename T> HRESULT KELAfrRealControl<T>::RefreshFromSetting() {
  if (_valueText.IsEmpty())
    return S_OK;
  double number = static_cast<double>(_default);
  KELAfrNumberText::ReadReal(_valueText.ConvertToChar(), number);
  T value = static_cast<T>(number);
  ReadStored(value);
  KELString text = Format(value);
  if (KELAfrNumberText::DotDecimal(text) != KELAfrNumberText::DotDecimal(_valueText.ConvertToChar()))
    return SetValueText(KELUnicodeString(text));
  return S_OK;
}

template <typename T> HRESULT KELAfrRealControl<T>::SetValueText(const KELUnicodeString &text) {
  if (!_controlForm)
    return S_OK;
  double number = 0;
  bool read = KELAfrNumberText::ReadReal(text.ConvertToChar(), number);
  if (_parameter) {
    if (read) {
      SetParameterFromStored(number);
      SetFieldValue(_parameter.Get());
    }
  } else if (read && !std::isnan(number)) {
    SetFieldValue(KELSmartPtr<KELBoxingOfdouble>::Adopt(new KELBoxingOfdouble(number)).Get());
  }
  _valueText = text;
  return S_OK;
}

template <typename T> bool KELAfrRealControl<T>::ValueOf(KELBaseUnknown *value, double &number) const {
  if (auto *boxedDouble = dynamic_cast<KELBoxingOfdouble *>(value)) {
    number = boxedDouble->GetValue();
    return true;
  }
  if (auto *boxedInt = dynamic_cast<KELBoxingOfint *>(value)) {
    number = boxedInt->GetValue();
    return true;
  }
  if (ParameterOf(value)) {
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
  T stored = static_cast<T>(number);
  KELUnicodeString text(Format(stored));
  if (status == KELUnicodeString("OnlyUnboxNew")) {
    status = text;
    return S_OK;
  }
  if (!_page)
    return S_OK;
  CompleteRepositories();
  WriteSettingValue(&stored);
  _valueText = text;
  return S_OK;
}

template class KELAfrRealControl<float>;
template class KELAfrRealControl<double>;
