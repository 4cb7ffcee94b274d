//===- KELCAfrPlaceHolderControl.cpp - The control of an item without a setting ===//
#include "KELCAfrPlaceHolderControl.h"

#include "KELAfrCheckBoxFields.h"
#include "KELAfrChoiceOptions.h"
#include "KELAfrColourText.h"
#include "KELAfrGraphicChoice.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrNumberText.h"
#include "KELAfrRepositoryKind.h"
#include "KELAfrTitledOptions.h"
#include "KELAfrTweakerApproval.h"
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfKELVidRGBA.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"
#include "KELIAfrControlPage.h"

KEL_IMPLEMENT_CLASS(KELCAfrPlaceHolderControl, KELCAfrPreferenceControl, "AfrPreferenceControls")

namespace {
using Path = KELAfrControlDispatch::Path;

template <typename Box, typename Value> KELSmartPtr<Box> Boxed(Value value) {
  return KELSmartPtr<Box>::Adopt(new Box(value));
}

KELSmartPtr<KELBoxingOfKELUnicodeString> BoxedText(const KELUnicodeString &text) {
  return Boxed<KELBoxingOfKELUnicodeString>(text);
}

bool IsOnlyUnboxNew(const KELUnicodeString &status) { return status == KELUnicodeString("OnlyUnboxNew"); }

constexpr const char *kRuntimeMarker = "#*#";
constexpr const char *kChooserRefresh = "##*##";

/// The line type chooser of the ".LineType" variant, the same as the
/// integer controls choose.
const KELAfrGraphicChoice &LineTypeOf(const KELString &variant) {
  return *KELAfrGraphicChoice::Find("LineType", variant);
}
} // namespace

const KELCAfrPlaceHolderControl::PathBuilder *KELCAfrPlaceHolderControl::BuilderOf(Path path) {
  using Self = KELCAfrPlaceHolderControl;
  static const PathBuilder builders[] = {
      {Path::Magnitude, &Self::BuildMagnitude},
      {Path::Combo, &Self::BuildCombo},
      {Path::SpinBox, &Self::BuildSpinner},
      {Path::Slider, &Self::BuildSlider},
      {Path::Label, &Self::BuildLabel},
      {Path::Radio, &Self::BuildRadio},
      {Path::Colour, &Self::BuildColour},
      {Path::CheckBox, &Self::BuildCheckBox},
      {Path::LineType, &Self::BuildLineType},
      {Path::Text, &Self::BuildText},
      {Path::File, &Self::BuildFile},
      {Path::CustomTweaker, &Self::BuildCustomTweaker},
      {Path::ImageCombo, &Self::BuildImageCombo},
      {Path::PushButton, &Self::BuildPushButton},
      {Path::EditorWithButton, &Self::BuildEditorWithButton},
      {Path::ImageViewer, &Self::BuildImageViewer},
      {Path::LegacyOptionPage, &Self::BuildLegacyOptionPage},
  };
  for (const PathBuilder &row : builders)
    if (row.path == path)
      return &row;
  return nullptr;
}

KELCAfrPlaceHolderControl::KELCAfrPlaceHolderControl(const Arguments &arguments)
    : KELCAfrPreferenceControl(arguments) {}

KELString KELCAfrPlaceHolderControl::TextsCatalog() const {
  KELString catalog = GetResourceFile();
  if (catalog.IsEmpty() && _page)
    catalog = _page->GetPageResourceFile();
  return catalog;
}

std::optional<KELUnicodeString> KELCAfrPlaceHolderControl::DefaultMessage() const {
  return KELAfrMessageLookup::Find(GetResourceFile(), Name() + ".Default");
}

KELUnicodeString KELCAfrPlaceHolderControl::RuntimeValue() const {
  KELUnicodeString text;
  if (WantsRuntimeValues())
    GetInitValue(text);
  return text;
}

void KELCAfrPlaceHolderControl::SetSizes(KELCAfrFormItem &formItem, const KELString &field, float labelHeight,
                                         bool nameDimension, const KELMathPoint2Df &fieldSize) const {
  formItem.SetFieldLabelDimension(Name(), KELMathPoint2Df(static_cast<float>(_labelWidth), labelHeight));
  if (nameDimension)
    formItem.SetFieldDimension(Name(), KELMathPoint2Df(1, 1));
  formItem.SetFieldDimension(field, fieldSize);
}

void KELCAfrPlaceHolderControl::AddValueField(KELCAfrFormItem &formItem, const KELString &field,
                                              const KELString &type, KELBaseUnknown *boxed) {
  formItem.AddField(field, type, "", boxed);
  _valueFieldName = field;
}

int KELCAfrPlaceHolderControl::PositionOfValue(int value) const {
  for (std::size_t i = 0; i < _optionIndices.size(); ++i)
    if (_optionIndices[i] == value)
      return static_cast<int>(i);
  return -1;
}

HRESULT KELCAfrPlaceHolderControl::BuildControl() {
  if (!_controlForm)
    return S_OK;
  KELSmartPtr<KELCAfrFormItem> formItem = CreateFormItem("PlaceHolderControl" + Name());
  _path = KELAfrControlDispatch::Choose(KELAfrControlDispatch::Family::PlaceHolder, _representationType, _moreInfo,
                                        false);
  if (const PathBuilder *builder = BuilderOf(_path); formItem && builder)
    (this->*(builder->build))(*formItem);
  ApplyHelpTexts();
  return S_OK;
}

void KELCAfrPlaceHolderControl::BuildMagnitude(KELCAfrFormItem &formItem) {
  KELString resourceFile = GetResourceFile();
  double value = 0;
  KELAfrNumberText::ReadReal(ReadRangeKeys(resourceFile).defaultText, value);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    KELAfrNumberText::ReadReal(runtime.ConvertToChar(), value);
  SetupMagnitude(&formItem, value, ReadMagnitudeRange(resourceFile, 0, 0, 1.0));
}

void KELCAfrPlaceHolderControl::BuildCombo(KELCAfrFormItem &formItem) {
  KELUnicodeString selected;
  if (WantsRuntimeValues()) {
    GetInitValues(_valueTexts);
    for (int i = 0; i < _valueTexts.Size(); ++i)
      _optionIndices.push_back(i);
    selected = RuntimeValue();
  } else {
    KELAfrChoiceOptions::Enumerate(TextsCatalog(), Name(), &_valueTexts, _optionIndices);
  }
  if (_optionIndices.empty()) {
    KELAfrTitledOptions::AddMismatchLabel(formItem);
    return;
  }
  if (!WantsRuntimeValues()) {
    int value = 0;
    std::optional<KELUnicodeString> message = DefaultMessage();
    int position = message && KELAfrNumberText::ReadInt(message->ConvertToChar(), value) ? PositionOfValue(value) : -1;
    selected = _valueTexts[position < 0 ? 1 : position + 1];
  }
  int position = _valueTexts.Locate(selected);
  if (!position) {
    position = 1;
    selected = _valueTexts[1];
  }
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "Combo" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(selected).Get());
  if (KELCAfrFormItemField *combo = formItem.FindField(field))
    KELAfrTitledOptions::SetChoiceTexts(*combo, _valueTexts, NonEditableCombo());
  _valueText = KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[static_cast<std::size_t>(position - 1)]));
  SetSizes(formItem, field, 21, false, KELMathPoint2Df(100, 21));
}

void KELCAfrPlaceHolderControl::BuildSpinner(KELCAfrFormItem &formItem) {
  RangeKeys keys = ReadRangeKeys(GetResourceFile());
  auto boundOn = [](const KELString &bound, const KELString &flag) {
    int flagValue = 1;
    return !bound.IsEmpty() && !(!flag.IsEmpty() && KELAfrNumberText::ReadInt(flag, flagValue) && flagValue == 0);
  };
  bool minOn = boundOn(keys.min, keys.minFlag);
  bool maxOn = boundOn(keys.max, keys.maxFlag);
  double min = 0, max = 0, step = 1.0, value = 0;
  KELAfrNumberText::ReadReal(keys.min, min);
  KELAfrNumberText::ReadReal(keys.max, max);
  KELAfrNumberText::ReadReal(keys.step, step);
  KELAfrNumberText::ReadReal(keys.defaultText, value);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    KELAfrNumberText::ReadReal(runtime.ConvertToChar(), value);
  if (minOn && value < min)
    value = min;
  else if (maxOn && value > max)
    value = max;
  if ((minOn && value < min) || (maxOn && value > max))
    value = 1.0;

  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "Spinner" + Name();
  AddValueField(formItem, field, "double", Boxed<KELBoxingOfdouble>(value).Get());
  if (KELCAfrFormItemField *spinner = formItem.FindField(field)) {
    if (minOn)
      spinner->SetMinimum(Boxed<KELBoxingOfdouble>(min).Get());
    if (maxOn)
      spinner->SetMaximum(Boxed<KELBoxingOfdouble>(max).Get());
    spinner->SetStep(step);
  }
  _valueText = KELUnicodeString(KELAfrNumberText::FromReal(value, false));
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerDoubleSpinBox");
  SetSizes(formItem, field, 21, false, KELMathPoint2Df(100, 21));
}

void KELCAfrPlaceHolderControl::BuildSlider(KELCAfrFormItem &formItem) {
  KELString catalog = GetResourceFile();
  auto message = [&](const char *suffix) { return KELAfrMessageLookup::Find(catalog, Name() + suffix); };
  auto number = [](const std::optional<KELUnicodeString> &text, int fallback) {
    int value = fallback;
    if (text)
      KELAfrNumberText::ReadInt(text->ConvertToChar(), value);
    return value;
  };
  std::optional<KELUnicodeString> minText = message(".Min");
  std::optional<KELUnicodeString> maxText = message(".Max");
  int min = number(minText, 0);
  int max = number(maxText, 0);
  int step = number(message(".StepValue"), 1);
  int value = number(message(".Default"), 0);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value);
  if (minText && value < min)
    value = min;
  else if (maxText && value > max)
    value = max;
  if ((minText && value < min) || (maxText && value > max))
    value = 1;

  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "Slider" + Name();
  AddValueField(formItem, field, "int", Boxed<KELBoxingOfint>(value).Get());
  if (KELCAfrFormItemField *slider = formItem.FindField(field)) {
    if (minText)
      slider->SetMinimum(Boxed<KELBoxingOfint>(min).Get());
    if (maxText)
      slider->SetMaximum(Boxed<KELBoxingOfint>(max).Get());
    slider->SetStep(step);
  }
  _valueText = KELUnicodeString(KELAfrNumberText::FromInt(value));
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerSlider");
  SetSizes(formItem, field, 21, false, KELMathPoint2Df(100, 21));
}

void KELCAfrPlaceHolderControl::BuildLabel(KELCAfrFormItem &formItem) {
  KELUnicodeString text = DefaultMessage().value_or(KELUnicodeString());
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    text = runtime;
  AddIndentation(formItem);
  formItem.AddField(Name(), "KELUnicodeString", "Label", BoxedText(text).Get());
  _valueFieldName = Name();
  _valueText = text;
  formItem.SetFieldLabelDimension(Name(), KELMathPoint2Df(static_cast<float>(_labelWidth), 20));
}

void KELCAfrPlaceHolderControl::BuildRadio(KELCAfrFormItem &formItem) {
  KELListValKELUnicodeString titles;
  KELAfrChoiceOptions::Enumerate(TextsCatalog(), Name(), &titles, _optionIndices);
  if (_optionIndices.empty()) {
    KELAfrTitledOptions::AddMismatchLabel(formItem);
    return;
  }
  int value = 0;
  if (std::optional<KELUnicodeString> message = DefaultMessage())
    KELAfrNumberText::ReadInt(message->ConvertToChar(), value);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value);
  if (PositionOfValue(value) < 0)
    value = _optionIndices.front();
  KELAfrTitledOptions::BuildRadioItems(*_controlForm, {Name(), _labelWidth, _indent == 1, LabelClickSwitch()},
                                       _optionIndices, titles, value);
  _valueText = KELUnicodeString(KELAfrNumberText::FromInt(value));
}

void KELCAfrPlaceHolderControl::BuildColour(KELCAfrFormItem &formItem) {
  KELUnicodeString text = DefaultMessage().value_or(KELUnicodeString("0 0 0 255"));
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    text = runtime;
  int taken = 0;
  KELAfrColourText::Components components = KELAfrColourText::Read(text.ConvertToChar(), &taken);
  if (taken < 3)
    components = {100, 100, 100, 255};
  KELVidRGBA colour = KELAfrColourText::ToRGBA(components);
  AddIndentation(formItem);
  KELString field = "ColorPicker_" + Name();
  AddValueField(formItem, field, "KELVidRGBA", Boxed<KELBoxingOfKELVidRGBA>(colour).Get());
  AddLabelField(formItem);
  _valueText = text;
  formItem.SetFieldLabelDimension(Name(), KELMathPoint2Df(static_cast<float>(_labelWidth), 20));
  formItem.SetFieldDimension(Name(), KELMathPoint2Df(1, 1));
  formItem.SetTweakerClass(field, "KELAfrTweakerColorValidation");
  if (colour.red == 0 && colour.green == 0 && colour.blue == 0)
    KELAfrTitledOptions::ApplyNoColourState(formItem, field, GetResourceFile(), Name());
}

void KELCAfrPlaceHolderControl::BuildCheckBox(KELCAfrFormItem &formItem) {
  int value = 0;
  if (std::optional<KELUnicodeString> message = DefaultMessage())
    KELAfrNumberText::ReadInt(message->ConvertToChar(), value);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value);
  if (static_cast<unsigned int>(value) > 1)
    value = 0;
  AddIndentation(formItem);
  _valueFieldName = KELAfrCheckBoxFields::Add(formItem, Name(), value, _labelWidth, LabelClickSwitch());
  _valueText = KELUnicodeString(KELAfrNumberText::FromInt(value));
}

void KELCAfrPlaceHolderControl::BuildLineType(KELCAfrFormItem &formItem) {
  _lineTypeVariant = KELAfrMessageLookup::GetResource(GetResourceFile(), Name() + ".LineType");
  int value = 0;
  bool read = KELAfrNumberText::ReadInt(
      KELAfrMessageLookup::Get(GetResourceFile(), Name() + ".Default", _settingName).ConvertToChar(), value);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    read = KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value) || read;
  if (!read)
    value = 1;
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "LineType_" + Name();
  AddValueField(formItem, field, "int", Boxed<KELBoxingOfint>(value - 1).Get());
  _valueText = KELUnicodeString(KELAfrNumberText::FromInt(value));
  formItem.SetTweakerClass(field, LineTypeOf(_lineTypeVariant).tweakerClass);
  SetSizes(formItem, field, 20, true, KELMathPoint2Df(100, 0));
}

void KELCAfrPlaceHolderControl::BuildText(KELCAfrFormItem &formItem) {
  KELUnicodeString text = KELAfrMessageLookup::Get(GetResourceFile(), Name() + ".Default", _settingName);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    text = runtime;
  if (text == _settingName)
    text = KELUnicodeString();
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "String_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(text).Get());
  _valueText = text;
  bool wide = _representationType == "TextEditor";
  SetSizes(formItem, field, 20, true, KELMathPoint2Df(wide ? 300 : 100, 0));
}

void KELCAfrPlaceHolderControl::BuildFile(KELCAfrFormItem &formItem) {
  KELUnicodeString text = KELAfrMessageLookup::Get(GetResourceFile(), Name() + ".Default", _settingName);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    text = runtime;
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "FileChooser_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(text).Get());
  _valueText = text;
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerFileSelect");
  SetSizes(formItem, field, 20, true, KELMathPoint2Df(100, 0));
}

void KELCAfrPlaceHolderControl::BuildCustomTweaker(KELCAfrFormItem &placeHolder) {
  KELString className = KELAfrMessageLookup::GetResource(GetResourceFile(), Name() + ".Tweaker");
  bool approved = KELAfrTweakerApproval::IsApproved(className);
  if (!className.IsEmpty() && !approved)
    placeHolder.AddField("Tweaker" + Name(), "KELUnicodeString", "Label",
                         BoxedText(KELUnicodeString(KELAfrTweakerApproval::Notice)).Get());
  KELSmartPtr<KELCAfrFormItem> tweakerItem = CreateFormItem("TewakerItem");
  if (!tweakerItem)
    return;
  KELString field = "String_" + Name();
  if (className.IsEmpty()) {
    tweakerItem->AddField(field, "KELUnicodeString", "Label",
                          BoxedText(KELUnicodeString("Entry not found in Resource file")).Get());
    return;
  }
  AddValueField(*tweakerItem, field, "int", Boxed<KELBoxingOfint>(0).Get());
  if (approved)
    tweakerItem->SetTweakerClass(field, className);
}

void KELCAfrPlaceHolderControl::BuildImageCombo(KELCAfrFormItem &formItem) {
  KELString resourceFile = GetResourceFile();
  KELListValKELUnicodeString images;
  _optionIndices = KELAfrChoiceOptions::EnumerateImages(resourceFile, Name(), &images);
  // Without images there are no stored values to choose from.
  if (_optionIndices.empty()) {
    KELAfrTitledOptions::AddMismatchLabel(formItem);
    return;
  }
  int value = 0;
  int choice = KELAfrNumberText::ReadInt(KELAfrMessageLookup::GetResource(resourceFile, Name() + ".Default"), value)
                   ? PositionOfValue(value)
                   : -1;
  if (KELUnicodeString runtime = RuntimeValue();
      !runtime.IsEmpty() && KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value) && PositionOfValue(value) >= 0)
    choice = PositionOfValue(value);
  if (choice < 0)
    choice = 0;
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "ImageCombo_" + Name();
  AddValueField(formItem, field, "int", Boxed<KELBoxingOfint>(choice).Get());
  // The chooser draws the option images: the field lists their names.
  if (KELCAfrFormItemField *chooser = formItem.FindField(field))
    KELAfrTitledOptions::SetChoiceTexts(*chooser, images, true);
  _valueText = KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[static_cast<std::size_t>(choice)]));
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerImageCombo");
  SetSizes(formItem, field, 21, false, KELMathPoint2Df(100, 21));
}

void KELCAfrPlaceHolderControl::BuildPushButton(KELCAfrFormItem &formItem) {
  KELString field = "PushButton_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(KELUnicodeString("0")).Get());
  _valueText = KELUnicodeString("0");
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerPushButton");
}

void KELCAfrPlaceHolderControl::BuildEditorWithButton(KELCAfrFormItem &formItem) {
  AddLabelField(formItem);
  KELString field = "EditorWithPushButton_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(KELUnicodeString()).Get());
  _valueText = KELUnicodeString();
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerEditorWithPushButton");
  SetSizes(formItem, field, 21, false, KELMathPoint2Df(100, 21));
}

void KELCAfrPlaceHolderControl::BuildImageViewer(KELCAfrFormItem &formItem) {
  KELUnicodeString text = WantsRuntimeValues()
                              ? RuntimeValue()
                              : KELUnicodeString(KELAfrMessageLookup::GetResource(TextsCatalog(), Name() + ".Default"));
  AddIndentation(formItem);
  KELString field = "ImageViewer_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(text).Get());
  _valueText = text;
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerImageViewer");
  formItem.SetFieldDimension(field, KELMathPoint2Df(100, 21));
}

void KELCAfrPlaceHolderControl::BuildLegacyOptionPage(KELCAfrFormItem &formItem) {
  KELString field = "ToolsOptionPage_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(KELUnicodeString()).Get());
  _valueText = KELUnicodeString();
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerToolsOptionPage");
  formItem.SetFieldLabelDimension(field, KELMathPoint2Df(static_cast<float>(_labelWidth), 21));
  formItem.SetFieldDimension(field, KELMathPoint2Df(100, 21));
}

HRESULT KELCAfrPlaceHolderControl::LoadFromSetting() {
  if (!_page)
    return S_OK;
  if (_path == Path::CustomTweaker)
    return _controlForm ? _controlForm->ReloadForm() : S_OK;
  if (!WantsRuntimeValues())
    return S_OK;
  KELUnicodeString runtime(kRuntimeMarker);
  GetInitValue(runtime);
  if (runtime.IsEmpty() || runtime == KELUnicodeString(kRuntimeMarker))
    return S_OK;
  if (_path != Path::Combo)
    return SetValueText(runtime);
  int title = _valueTexts.Locate(runtime);
  return SetValueText(title ? KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[title - 1]))
                            : KELUnicodeString());
}

HRESULT KELCAfrPlaceHolderControl::RefreshFromSetting() {
  if (!WantsRuntimeValues() || _path == Path::Combo)
    return S_OK;
  KELUnicodeString runtime(kRuntimeMarker);
  GetInitValue(runtime);
  if (runtime.IsEmpty() || runtime == KELUnicodeString(kRuntimeMarker))
    return S_OK;
  return SetValueText(runtime);
}

bool KELCAfrPlaceHolderControl::TextOfChange(KELBaseUnknown *value, const KELString &event,
                                             KELUnicodeString &text) const {
  auto *number = dynamic_cast<KELBoxingOfint *>(value);
  auto *boxedText = dynamic_cast<KELBoxingOfKELUnicodeString *>(value);
  switch (_path) {
  case Path::Combo:
  case Path::ImageCombo: {
    int position = number ? number->GetValue() : -1;
    if (!number && boxedText && _path == Path::Combo)
      position = _valueTexts.Locate(boxedText->GetValue()) - 1;
    if (position < 0 || position >= static_cast<int>(_optionIndices.size()))
      return false;
    text = KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[static_cast<std::size_t>(position)]));
    return true;
  }
  case Path::CheckBox:
  case Path::Slider:
    if (number)
      text = KELUnicodeString(KELAfrNumberText::FromInt(number->GetValue()));
    return number != nullptr;
  case Path::SpinBox:
    if (auto *real = dynamic_cast<KELBoxingOfdouble *>(value))
      text = KELUnicodeString(KELAfrNumberText::FromReal(real->GetValue(), false));
    else if (number)
      text = KELUnicodeString(KELAfrNumberText::FromReal(number->GetValue(), false));
    else
      return false;
    return true;
  case Path::Colour:
    if (auto *colour = dynamic_cast<KELBoxingOfKELVidRGBA *>(value)) {
      text = KELUnicodeString(colour->GetValue().ToText());
      return true;
    }
    return false;
  case Path::Radio: {
    int option = KELAfrTitledOptions::OptionFromEvent(event, Name());
    if (PositionOfValue(option) < 0 || KELAfrTitledOptions::FlagOf(value) != 1)
      return false;
    text = KELUnicodeString(KELAfrNumberText::FromInt(option));
    return true;
  }
  case Path::Magnitude:
    if (!ParameterOf(value))
      return false;
    text = KELUnicodeString(KELAfrNumberText::FromReal(ValueFromParameter(value), false));
    return true;
  default:
    if (boxedText)
      text = boxedText->GetValue();
    return boxedText != nullptr;
  }
}

HRESULT KELCAfrPlaceHolderControl::OnValueChanged(const KELUnicodeString &, KELBaseUnknown *value,
                                                  const KELString &event, KELUnicodeString &status) {
  if (!_page)
    return S_OK;
  KELUnicodeString text;
  if (!TextOfChange(value, event, text)) {
    if (_path == Path::Radio && IsOnlyUnboxNew(status))
      status = KELUnicodeString("Ignore");
    return S_OK;
  }
  bool button = _path == Path::PushButton || _path == Path::EditorWithButton;
  if (IsOnlyUnboxNew(status)) {
    status = text;
    if (button)
      _valueText = text;
    return S_OK;
  }
  _valueText = text;
  return S_OK;
}

void KELCAfrPlaceHolderControl::ShowRadioOption(const KELUnicodeString &text) {
  int option = -1;
  if (!KELAfrNumberText::ReadInt(text.ConvertToChar(), option) || option < 0 || PositionOfValue(option) < 0)
    return;
  _formItemName = KELString::Format("RadioControl%d", option);
  _valueFieldName = KELAfrTitledOptions::RadioFieldName(Name(), option, LabelClickSwitch());
  SetFieldValue(Boxed<KELBoxingOfint>(1).Get());
  _valueText = text;
}

void KELCAfrPlaceHolderControl::ShowLineType(const KELUnicodeString &text) {
  int value = 0;
  KELAfrNumberText::ReadInt(text.ConvertToChar(), value);
  if (KELAfrRepositoryKind::IsNewRepoAPI()) {
    if (value < 1 || value > LineTypeOf(_lineTypeVariant).highest)
      value = 1;
    _valueText = KELUnicodeString(KELAfrNumberText::FromInt(value));
  } else {
    _valueText = text;
  }
  SetFieldValue(Boxed<KELBoxingOfint>(value - 1).Get());
}

void KELCAfrPlaceHolderControl::ShowImageChoice(const KELUnicodeString &text) {
  int current = 0;
  KELAfrNumberText::ReadInt(_valueText.ConvertToChar(), current);
  if (text == KELUnicodeString(kChooserRefresh)) {
    // The field moves to a neighbour, so that the item's next call with the
    // old value redraws the chooser.
    int position = PositionOfValue(current);
    int count = static_cast<int>(_optionIndices.size());
    int neighbour = position > 0 ? position - 1 : position + 1;
    if (position < 0 || neighbour >= count)
      return;
    SetFieldValue(Boxed<KELBoxingOfint>(neighbour).Get());
    _valueText = KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[static_cast<std::size_t>(neighbour)]));
    return;
  }
  int value = 0;
  int position = KELAfrNumberText::ReadInt(text.ConvertToChar(), value) ? PositionOfValue(value) : -1;
  if (position < 0)
    return;
  SetFieldValue(Boxed<KELBoxingOfint>(position).Get());
  _valueText = text;
}

HRESULT KELCAfrPlaceHolderControl::SetValueText(const KELUnicodeString &text) {
  if (!_controlForm)
    return S_OK;
  if (_parameter) {
    double number = 0;
    if (KELAfrNumberText::ReadReal(text.ConvertToChar(), number) && SetParameterFromStored(number))
      SetFieldValue(_parameter.Get());
    _valueText = text;
    return S_OK;
  }
  switch (_path) {
  case Path::Radio:
    ShowRadioOption(text);
    return S_OK;
  case Path::Combo: {
    int option = -1;
    int position = KELAfrNumberText::ReadInt(text.ConvertToChar(), option) ? PositionOfValue(option) : -1;
    if (position < 0)
      return S_OK;
    SetFieldValue(BoxedText(_valueTexts[position + 1]).Get());
    _valueText = KELUnicodeString(KELAfrNumberText::FromInt(option));
    return S_OK;
  }
  case Path::LineType:
    ShowLineType(text);
    return S_OK;
  case Path::ImageCombo:
    ShowImageChoice(text);
    return S_OK;
  case Path::SpinBox: {
    double number = 0;
    if (KELAfrNumberText::ReadReal(text.ConvertToChar(), number))
      SetFieldValue(Boxed<KELBoxingOfdouble>(number).Get());
    break;
  }
  case Path::PushButton:
  case Path::EditorWithButton:
  case Path::File:
  case Path::Label:
  case Path::ImageViewer:
  case Path::Text:
    SetFieldValue(BoxedText(text).Get());
    break;
  case Path::Colour: {
    KELVidRGBA colour = KELAfrColourText::ToRGBA(KELAfrColourText::Read(text.ConvertToChar()));
    SetFieldValue(Boxed<KELBoxingOfKELVidRGBA>(colour).Get());
    break;
  }
  default: {
    int number = 0;
    if (KELAfrNumberText::ReadInt(text.ConvertToChar(), number))
      SetFieldValue(Boxed<KELBoxingOfint>(number).Get());
    break;
  }
  }
  _valueText = text;
  return S_OK;
}
