//===- KELAfrIntegerControl.cpp - What the integer controls share ---------===//
#include "KELAfrIntegerControl.h"

#include "KELAfrNumberText.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"

#include <cmath>

namespace {
template <typename Box, typename Value> KELSmartPtr<Box> Boxed(Value value) {
  return KELSmartPtr<Box>::Adopt(new Box(value));
}
} // namespace

template <typename T>
KELAfrIntegerControl<T>::KELAfrIntegerControl(const Arguments &arguments) : KELCAfrPreferenceControl(arguments) {
  if constexpr (IsUnsigned) {
    KELUnicodeString size;
    GetMetadataAttribute(_metadataNode, "size", size);
    if (size == KELUnicodeString("*")) {
      _valueArray = true;
      _representationType = "ValueArray";
    }
  }
}

template <typename T> KELString KELAfrIntegerControl<T>::Format(T value) {
  if constexpr (IsUnsigned)
    return KELAfrNumberText::FromUInt(value);
  else
    return KELAfrNumberText::FromInt(value);
}

template <typename T> bool KELAfrIntegerControl<T>::Read(const KELString &text, T &value) {
  if constexpr (IsUnsigned) {
    return KELAfrNumberText::ReadUInt(text, value);
  } else {
    int read = 0;
    if (!KELAfrNumberText::ReadInt(text, read))
      return false;
    value = static_cast<T>(read);
    return true;
  }
}

template <typename T> void KELAfrIntegerControl<T>::ApplyRuntimeValue(T &value) const {
  if (!WantsRuntimeValues())
    return;
  KELUnicodeString text;
  GetInitValue(text);
  if (!text.IsEmpty())
    Read(text.ConvertToChar(), value);
}

template <typename T> HRESULT KELAfrIntegerControl<T>::BuildControl() {
  if (!_controlForm)
    return S_OK;
  MetadataValues metadata = ReadMetadataValues();
  T min = 1, max = 1, step = 1;
  Read(metadata.min, min);
  Read(metadata.max, max);
  Read(metadata.step, step);
  _valueTexts.Append(metadata.defaults);
  _values[0] = 1;

  KELString resourceFile = GetResourceFile();
  RangeKeys keys = ReadRangeKeys(resourceFile);
  if (!keys.defaultText.IsEmpty())
    Read(keys.defaultText, _values[0]);
  else if (!_valueTexts.IsEmpty())
    Read(_valueTexts[1].ConvertToChar(), _values[0]);
  if (_valueTexts.Size() > 1 && _representationType.IsEmpty())
    _representationType = "ColorCombo";

  KELSmartPtr<KELCAfrFormItem> formItem = CreateFormItem(FormItemPrefix() + _settingName.ConvertToChar());
  using Dispatch = KELAfrControlDispatch;
  _path = Dispatch::Choose(IsUnsigned ? Dispatch::Family::UnsignedInteger : Dispatch::Family::Integer,
                           _representationType, _moreInfo, min != max);
  if (formItem) {
    if (_path == Dispatch::Path::Magnitude)
      BuildMagnitudeField(formItem.Get(), resourceFile, min, max, step);
    else if (_path == Dispatch::Path::Slider || _path == Dispatch::Path::SpinBox)
      BuildNumberField(*formItem, resourceFile, _path == Dispatch::Path::Slider, min, max, step);
    else if (_path == Dispatch::Path::Radio && !_valueArray)
      _representationType = "Radio";
  }
  ApplyHelpTexts();
  return S_OK;
}

template <typename T>
void KELAfrIntegerControl<T>::BuildNumberField(KELCAfrFormItem &formItem, const KELString &resourceFile, bool slider,
                                               double min, double max, double step) {
  T value = _values[0];
  ApplyRuntimeValue(value);
  ReadSettingValue(&value);
  double shown = static_cast<double>(value);
  bool doubleField = IsUnsigned && !slider;
  KELString tweaker = slider ? "KELAfrCtlTweakerSlider"
                             : (doubleField ? "KELAfrCtlTweakerDoubleSpinBox" : "KELAfrCtlTweakerSpinBox");
  BuildSpinner(formItem, resourceFile, shown, min, max, step, doubleField ? "double" : "int", tweaker);
  _values[0] = static_cast<T>(std::trunc(shown));
  _valueText = KELUnicodeString(Format(_values[0]));
}

template <typename T>
void KELAfrIntegerControl<T>::BuildMagnitudeField(KELCAfrFormItem *formItem, const KELString &resourceFile,
                                                  double min, double max, double step) {
  MagnitudeRange range = ReadMagnitudeRange(resourceFile, min, max, step);
  double value = static_cast<double>(_values[0]);
  if (range.minFlag && value < range.min)
    value = range.min;
  else if (range.maxFlag && value > range.max)
    value = range.max;
  T defaultValue = static_cast<T>(value);
  T shown = defaultValue;
  ApplyRuntimeValue(shown);
  ReadSettingValue(&shown);
  if ((range.minFlag && shown < range.min) || (range.maxFlag && shown > range.max))
    shown = defaultValue;
  _values[0] = shown;
  SetupMagnitude(formItem, static_cast<double>(shown), range);
  _valueText = KELUnicodeString(Format(shown));
}

template <typename T> HRESULT KELAfrIntegerControl<T>::LoadFromSetting() {
  ReadSettingValue(&_values[0]);
  return SetValueText(KELUnicodeString(Format(_values[0])));
}

template <typename T> HRESULT KELAfrIntegerControl<T>::RefreshFromSetting() {
  if (_valueText.IsEmpty() || _valueArray)
    return S_OK;
  T value = _values[0];
  Read(_valueText.ConvertToChar(), value);
  ReadSettingValue(&value);
  KELUnicodeString text(Format(value));
  if (text != _valueText)
    return SetValueText(text);
  return S_OK;
}

template <typename T> HRESULT KELAfrIntegerControl<T>::SetValueText(const KELUnicodeString &text) {
  if (!_controlForm || _valueArray)
    return S_OK;
  T value = _values[0];
  bool read = Read(text.ConvertToChar(), value);
  if (_parameter) {
    if (read) {
      _values[0] = value;
      SetParameterFromStored(static_cast<double>(value));
      SetFieldValue(_parameter.Get());
    }
    _valueText = KELUnicodeString(Format(_values[0]));
    return S_OK;
  }
  if (_representationType == "Spinner" && IsUnsigned) {
    double number = 0;
    if (KELAfrNumberText::ReadReal(text.ConvertToChar(), number))
      SetFieldValue(Boxed<KELBoxingOfdouble>(number).Get());
  } else if (read) {
    SetFieldValue(Boxed<KELBoxingOfint>(static_cast<int>(value)).Get());
  }
  if (read)
    _values[0] = value;
  _valueText = text;
  return S_OK;
}

template <typename T> bool KELAfrIntegerControl<T>::ValueOf(KELBaseUnknown *value, T &number) const {
  if (auto *boxedInt = dynamic_cast<KELBoxingOfint *>(value)) {
    number = static_cast<T>(boxedInt->GetValue());
    return true;
  }
  if (auto *boxedDouble = dynamic_cast<KELBoxingOfdouble *>(value)) {
    number = static_cast<T>(std::trunc(boxedDouble->GetValue()));
    return true;
  }
  if (ParameterOf(value)) {
    number = static_cast<T>(std::trunc(ValueFromParameter(value)));
    return true;
  }
  return false;
}

template <typename T>
HRESULT KELAfrIntegerControl<T>::OnValueChanged(const KELUnicodeString &, KELBaseUnknown *value, const KELString &,
                                                KELUnicodeString &status) {
  if (!_page || _valueArray)
    return S_OK;
  T number = 0;
  if (!ValueOf(value, number))
    return E_INVALIDARG;
  KELUnicodeString text(Format(number));
  if (status == KELUnicodeString("OnlyUnboxNew")) {
    status = text;
    return S_OK;
  }
  CompleteRepositories();
  WriteSettingValue(&number);
  _values[0] = number;
  _valueText = text;
  return S_OK;
}

template class KELAfrIntegerControl<int>;
template class KELAfrIntegerControl<short>;
template class KELAfrIntegerControl<unsigned int>;
