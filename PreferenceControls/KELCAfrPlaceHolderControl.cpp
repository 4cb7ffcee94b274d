//===- KELCAfrPlaceHolderControl.cpp - The control of an item without a setting ===//
#include "KELCAfrPlaceHolderControl.h"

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

#include <type_traits>

// Gives an item without a stored setting a working form field, whose current value lives in the
// value text. BuildControl chooses a path, finds its builder in a table and lets it fill the form
// item, usually with a first value from the catalog that a script's value overrides. The path
// stays in _path, and OnValueChanged (field to text) and SetValueText (text to field) both switch
// on it, so they depend on a finished build. For combos, radio groups and image combos,
// _optionIndices is the shared map between an option's position and its stored value.
KEL_IMPLEMENT_CLASS(KELCAfrPlaceHolderControl, KELCAfrPreferenceControl, "AfrPreferenceControls")

namespace {
using Path = KELAfrControlDispatch::Path;

// Wraps a plain value in a new box whose ownership goes straight to the smart pointer. Callers
// pass Boxed(...).Get() inside one statement: the temporary pointer lives until that statement
// ends, so the raw pointer must not be kept beyond it.
template <typename Box, typename Value> KELSmartPtr<Box> Boxed(Value value) {
  return KELSmartPtr<Box>::Adopt(new Box(value));
}

KELSmartPtr<KELBoxingOfKELUnicodeString> BoxedText(const KELUnicodeString &text) {
  return Boxed<KELBoxingOfKELUnicodeString>(text);
}

// Put into a text before GetInitValue, which leaves the text alone when there is no script
// function. Finding the marker afterwards therefore means that no script gave a value.
constexpr const char *kRuntimeMarker = "#*#";
// A text that ShowImageChoice takes as a request to redraw the chooser, not as a value to show.
constexpr const char *kChooserRefresh = "##*##";

/// The line type chooser of the ".LineType" variant, the same as the
/// integer controls choose.
const KELAfrGraphicChoice &LineTypeOf(const KELString &variant) {
  return *KELAfrGraphicChoice::Find("LineType", variant);
}
} // namespace

// Searches the table in order and returns null for a path without a row, such as None;
// BuildControl then adds no field. The table is static, so the returned row stays valid after the
// call. A new path needs a row here as well as its cases in TextOfChange and SetValueText.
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

// The optional result lets callers choose their own fallback when there is no message: a label
// uses an empty text, a colour "0 0 0 255", a check box 0.
std::optional<KELUnicodeString> KELCAfrPlaceHolderControl::DefaultMessage() const {
  return KELAfrMessageLookup::Find(GetResourceFile(), Name() + ".Default");
}

// The position counts from 0 and is -1 for a value that is no option; of equal values the first
// counts. With stored values {2, 5, 9}, 5 gives 1 and 4 gives -1.
int KELCAfrPlaceHolderControl::PositionOfValue(int value) const { return PositionIn(_optionIndices, value); }

// With bounds 0 and 10, a value of 12 becomes 10. A bound that is not switched on is ignored,
// whatever number it holds.
template <typename Number> void KELCAfrPlaceHolderControl::ClampIntoBounds(Bounded<Number> &number) {
  if (number.minOn && number.value < number.min)
    number.value = number.min;
  else if (number.maxOn && number.value > number.max)
    number.value = number.max;
  // This holds after the first step only when the bounds are crossed. With min 10 and max 5, a
  // value of 7 is first raised to 10, which is above 5, and so ends as 1.
  if ((number.minOn && number.value < number.min) || (number.maxOn && number.value > number.max))
    number.value = 1;
}

template <typename Number>
void KELCAfrPlaceHolderControl::AddBoundedField(KELCAfrFormItem &formItem, const KELString &field,
                                                const Bounded<Number> &number, const char *tweakerClass) {
  // The number type alone decides the box class and the type name of the field, so the two cannot
  // disagree.
  constexpr bool isReal = std::is_same_v<Number, double>;
  using Box = std::conditional_t<isReal, KELBoxingOfdouble, KELBoxingOfint>;
  AddIndentation(formItem);
  AddLabelField(formItem);
  AddValueField(formItem, field, isReal ? "double" : "int", Boxed<Box>(number.value).Get());
  // Bounds and step are set on the field itself, so it has to be added first. A bound that is
  // switched off is not passed on, and the field is left without that limit.
  if (KELCAfrFormItemField *added = formItem.FindField(field)) {
    if (number.minOn)
      added->SetMinimum(Boxed<Box>(number.min).Get());
    if (number.maxOn)
      added->SetMaximum(Boxed<Box>(number.max).Get());
    added->SetStep(number.step);
  }
  if constexpr (isReal)
    RecordValueText(KELUnicodeString(KELAfrNumberText::FromReal(number.value, false)));
  else
    RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(number.value)));
  formItem.SetTweakerClass(field, tweakerClass);
  SetFieldSizes(formItem, field, 21, false, KELMathPoint2Df(100, 21));
}

// Without a control form there is nothing to build, and that counts as success. Otherwise the path
// is chosen and kept even if no form item could be created, because later loads and changes read
// it.
HRESULT KELCAfrPlaceHolderControl::BuildControl() {
  if (!ControlForm())
    return S_OK;
  KELSmartPtr<KELCAfrFormItem> formItem = CreateFormItem("PlaceHolderControl" + Name());
  _path = KELAfrControlDispatch::Choose(KELAfrControlDispatch::Family::PlaceHolder, GetRepresentationType(), MoreInfo(),
                                        false);
  // The builder is a pointer to a member function, hence the call through this. A missing form
  // item or an unknown path skips the build without an error.
  if (const PathBuilder *builder = BuilderOf(_path); formItem && builder)
    (this->*(builder->build))(*formItem);
  // Help is attached to fields by name, so it comes after the builder that adds them.
  ApplyHelpTexts();
  return S_OK;
}

// The catalog default is read first and a script value second, so the script wins. An empty
// runtime text, which is also what an item without runtime values gets, leaves the default in
// place.
void KELCAfrPlaceHolderControl::BuildMagnitude(KELCAfrFormItem &formItem) {
  KELString resourceFile = GetResourceFile();
  double value = 0;
  KELAfrNumberText::ReadReal(ReadRangeKeys(resourceFile).defaultText, value);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    KELAfrNumberText::ReadReal(runtime.ConvertToChar(), value);
  SetupMagnitude(&formItem, value, ReadMagnitudeRange(resourceFile, 0, 0, 1.0));
}

// Titles come from the script or from the catalog, and _valueTexts and _optionIndices must stay
// parallel. The title list counts from 1 and the value vector from 0, so title n belongs to
// _optionIndices[n - 1].
void KELCAfrPlaceHolderControl::BuildCombo(KELCAfrFormItem &formItem) {
  KELUnicodeString selected;
  // A script supplies titles without stored values, so the positions 0, 1, 2 and so on serve as
  // the values. The script's own value is a title here, not a number.
  if (WantsRuntimeValues()) {
    GetInitValues(_valueTexts);
    for (int i = 0; i < _valueTexts.Size(); ++i)
      _optionIndices.push_back(i);
    selected = RuntimeValue();
  } else {
    KELAfrChoiceOptions::Enumerate(TextsCatalog(), Name(), &_valueTexts, _optionIndices);
  }
  // Leaving here also protects the code below, which takes the first title and its stored value as
  // fallback and so needs at least one option.
  if (_optionIndices.empty()) {
    KELAfrTitledOptions::AddMismatchLabel(formItem);
    return;
  }
  // The catalog default is a stored value and must be turned into a title. With stored values {3,
  // 7}, the default "7" has position 1 and selects _valueTexts[2]; a missing or unknown default
  // selects the first title.
  if (!WantsRuntimeValues()) {
    int value = 0;
    std::optional<KELUnicodeString> message = DefaultMessage();
    int position = message && KELAfrNumberText::ReadInt(message->ConvertToChar(), value) ? PositionOfValue(value) : -1;
    selected = _valueTexts[position < 0 ? 1 : position + 1];
  }
  // Locate gives 0 for a title that is not in the list, which can happen when the script names a
  // value outside its own list. The first option is then selected.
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
  // The field shows the title, but the value text holds the stored value: title 2 of stored values
  // {3, 7} records "7".
  RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[static_cast<std::size_t>(position - 1)])));
  SetFieldSizes(formItem, field, 21, false, KELMathPoint2Df(100, 21));
}

void KELCAfrPlaceHolderControl::BuildSpinner(KELCAfrFormItem &formItem) {
  RangeKeys keys = ReadRangeKeys(GetResourceFile());
  // A bound holds when its text is present, unless its flag reads as 0. A min of "5" with the flag
  // "0" is off; with no flag, the flag "1" or a flag that is no number it is on.
  auto boundOn = [](const KELString &bound, const KELString &flag) {
    int flagValue = 1;
    return !bound.IsEmpty() && !(!flag.IsEmpty() && KELAfrNumberText::ReadInt(flag, flagValue) && flagValue == 0);
  };
  // The initialisers follow the member order of Bounded: min, max, step, value, minOn, maxOn. The
  // step starts at 1.
  Bounded<double> number{0, 0, 1.0, 0, boundOn(keys.min, keys.minFlag), boundOn(keys.max, keys.maxFlag)};
  KELAfrNumberText::ReadReal(keys.min, number.min);
  KELAfrNumberText::ReadReal(keys.max, number.max);
  KELAfrNumberText::ReadReal(keys.step, number.step);
  KELAfrNumberText::ReadReal(keys.defaultText, number.value);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    KELAfrNumberText::ReadReal(runtime.ConvertToChar(), number.value);
  // Clamping comes after the script value is read, so that value is held to the bounds too: a
  // runtime 12 with an active max of 10 shows and records 10.
  ClampIntoBounds(number);
  AddBoundedField(formItem, "Spinner" + Name(), number, "KELAfrCtlTweakerDoubleSpinBox");
}

// Unlike the spin box, the slider has no flags: a bound holds as soon as its message exists.
// Without a ".Max" message, for example, there is no upper limit, and the 0 put in its place is
// not used.
void KELCAfrPlaceHolderControl::BuildSlider(KELCAfrFormItem &formItem) {
  KELString catalog = GetResourceFile();
  auto message = [&](const char *suffix) { return KELAfrMessageLookup::Find(catalog, Name() + suffix); };
  // The fallback stands in for a missing message: 0 for the bounds and the value, 1 for the step.
  auto number = [](const std::optional<KELUnicodeString> &text, int fallback) {
    int value = fallback;
    if (text)
      KELAfrNumberText::ReadInt(text->ConvertToChar(), value);
    return value;
  };
  std::optional<KELUnicodeString> minText = message(".Min");
  std::optional<KELUnicodeString> maxText = message(".Max");
  Bounded<int> slider{
      number(minText, 0),  number(maxText, 0), number(message(".StepValue"), 1), number(message(".Default"), 0),
      minText.has_value(), maxText.has_value()};
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    KELAfrNumberText::ReadInt(runtime.ConvertToChar(), slider.value);
  ClampIntoBounds(slider);
  AddBoundedField(formItem, "Slider" + Name(), slider, "KELAfrCtlTweakerSlider");
}

// The value field is itself a label carrying the text, so no separate label field is added. It
// bears the plain setting name, without the prefix most other paths use.
void KELCAfrPlaceHolderControl::BuildLabel(KELCAfrFormItem &formItem) {
  KELUnicodeString text = DefaultMessage().value_or(KELUnicodeString());
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    text = runtime;
  AddIndentation(formItem);
  AddValueField(formItem, Name(), "KELUnicodeString", BoxedText(text).Get(), "Label");
  RecordValueText(text);
  formItem.SetFieldLabelDimension(Name(), KELMathPoint2Df(static_cast<float>(LabelWidth()), 20));
}

// The titles are needed only to make the buttons and stay local, so GetValueTexts gives no titles
// for a radio group. The stored values are kept, because changes and new texts are checked against
// them.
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
  // One button must start selected, so a value that is no option gives way to the first. With
  // options {1, 2, 4}, a default of 3 selects 1.
  if (PositionOfValue(value) < 0)
    value = _optionIndices.front();
  BuildRadioOptions(_optionIndices, titles, value);
  RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(value)));
}

void KELCAfrPlaceHolderControl::BuildColour(KELCAfrFormItem &formItem) {
  KELUnicodeString text = DefaultMessage().value_or(KELUnicodeString("0 0 0 255"));
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    text = runtime;
  int taken = 0;
  KELAfrColourText::Components components = KELAfrColourText::Read(text.ConvertToChar(), &taken);
  // Fewer than three components do not make a colour, so a text such as "12 40" shows the grey 100
  // 100 100 instead.
  if (taken < 3)
    components = {100, 100, 100, 255};
  KELVidRGBA colour = KELAfrColourText::ToRGBA(components);
  KELString field = AddColourField(formItem, colour);
  RecordValueText(text);
  // Black may stand for "no colour" on such an item, so the matching state is applied once the
  // colour field exists. Alpha plays no part in the test.
  if (colour.red == 0 && colour.green == 0 && colour.blue == 0)
    KELAfrTitledOptions::ApplyNoColourState(formItem, field, GetResourceFile(), Name());
}

void KELCAfrPlaceHolderControl::BuildCheckBox(KELCAfrFormItem &formItem) {
  int value = 0;
  if (std::optional<KELUnicodeString> message = DefaultMessage())
    KELAfrNumberText::ReadInt(message->ConvertToChar(), value);
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value);
  // The cast turns negative numbers into very large ones, so one comparison rejects both -1 and 2.
  // Everything but 0 and 1 becomes unchecked.
  if (static_cast<unsigned int>(value) > 1)
    value = 0;
  AddCheckBoxField(formItem, value);
  RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(value)));
}

// Stored line types count from 1 while the chooser's field counts from 0, so value 3 is put into
// the field as 2 and recorded as "3". ShowLineType makes the same shift.
void KELCAfrPlaceHolderControl::BuildLineType(KELCAfrFormItem &formItem) {
  // The variant is kept in a member because ShowLineType later needs the highest line type of the
  // same chooser.
  _lineTypeVariant = KELAfrMessageLookup::GetResource(GetResourceFile(), Name() + ".LineType");
  int value = 0;
  bool read = KELAfrNumberText::ReadInt(
      KELAfrMessageLookup::Get(GetResourceFile(), Name() + ".Default", GetSettingName()).ConvertToChar(), value);
  // Joining the two results keeps a good default valid when the script's text is not a number.
  // Only if neither text could be read does the first line type apply.
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    read = KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value) || read;
  if (!read)
    value = 1;
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "LineType_" + Name();
  AddValueField(formItem, field, "int", Boxed<KELBoxingOfint>(value - 1).Get());
  RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(value)));
  formItem.SetTweakerClass(field, LineTypeOf(_lineTypeVariant).tweakerClass);
  SetFieldSizes(formItem, field, 20, true, KELMathPoint2Df(100, 0));
}

void KELCAfrPlaceHolderControl::BuildText(KELCAfrFormItem &formItem) {
  KELUnicodeString text = KELAfrMessageLookup::Get(GetResourceFile(), Name() + ".Default", GetSettingName());
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    text = runtime;
  // The lookup above is handed the setting name, so a text equal to that name counts as no default
  // and the field starts empty. The test follows the override, so it covers a script value as
  // well.
  if (text == GetSettingName())
    text = KELUnicodeString();
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "String_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(text).Get());
  RecordValueText(text);
  // A "TextEditor" gets a field 300 wide; other text representations get 100.
  bool wide = GetRepresentationType() == "TextEditor";
  SetFieldSizes(formItem, field, 20, true, KELMathPoint2Df(wide ? 300 : 100, 0));
}

// The path is held as plain text; the file chooser comes from the tweaker class, which is set by
// field name and therefore after the field has been added.
void KELCAfrPlaceHolderControl::BuildFile(KELCAfrFormItem &formItem) {
  KELUnicodeString text = KELAfrMessageLookup::Get(GetResourceFile(), Name() + ".Default", GetSettingName());
  if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
    text = runtime;
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "FileChooser_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(text).Get());
  RecordValueText(text);
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerFileSelect");
  SetFieldSizes(formItem, field, 20, true, KELMathPoint2Df(100, 0));
}

// Two form items take part: the one passed in receives the notice for a class that is not
// approved, and a second one holds the tweaker's field. No value text is recorded on this path.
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
  // Without a class name there is no tweaker to show, so a label says that the entry is missing
  // and the int field is not added.
  if (className.IsEmpty()) {
    tweakerItem->AddField(field, "KELUnicodeString", "Label",
                          BoxedText(KELUnicodeString("Entry not found in Resource file")).Get());
    return;
  }
  AddValueField(*tweakerItem, field, "int", Boxed<KELBoxingOfint>(0).Get());
  // The field exists by now in both cases; approval decides just whether it is given the named
  // class or keeps its plain look.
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
  // From here on, choice is a position and value a stored value. The default sets the choice when
  // it names an option.
  int value = 0;
  int choice = KELAfrNumberText::ReadInt(KELAfrMessageLookup::GetResource(resourceFile, Name() + ".Default"), value)
                   ? PositionOfValue(value)
                   : -1;
  // A script value replaces the default only when it is a number and names an option. With stored
  // values {10, 20} and default 20, a runtime "30" leaves choice at 1.
  if (KELUnicodeString runtime = RuntimeValue();
      !runtime.IsEmpty() && KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value) && PositionOfValue(value) >= 0)
    choice = PositionOfValue(value);
  if (choice < 0)
    choice = 0;
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "ImageCombo_" + Name();
  // The field holds the position and the value text the stored value: choice 1 of {10, 20} gives
  // the field 1 and the text "20". TextOfChange and ShowImageChoice rely on this split.
  AddValueField(formItem, field, "int", Boxed<KELBoxingOfint>(choice).Get());
  // The chooser draws the option images: the field lists their names.
  if (KELCAfrFormItemField *chooser = formItem.FindField(field))
    KELAfrTitledOptions::SetChoiceTexts(*chooser, images, true);
  RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[static_cast<std::size_t>(choice)])));
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerImageCombo");
  SetFieldSizes(formItem, field, 21, false, KELMathPoint2Df(100, 21));
}

// Neither catalog nor script is asked for a value: the button starts with the text "0", and its
// later texts come from changes or from SetValueText.
void KELCAfrPlaceHolderControl::BuildPushButton(KELCAfrFormItem &formItem) {
  KELString field = "PushButton_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(KELUnicodeString("0")).Get());
  RecordValueText(KELUnicodeString("0"));
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerPushButton");
}

void KELCAfrPlaceHolderControl::BuildEditorWithButton(KELCAfrFormItem &formItem) {
  AddLabelField(formItem);
  KELString field = "EditorWithPushButton_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(KELUnicodeString()).Get());
  RecordValueText(KELUnicodeString());
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerEditorWithPushButton");
  SetFieldSizes(formItem, field, 21, false, KELMathPoint2Df(100, 21));
}

// An item with runtime values uses the script's text even when it is empty; the catalog default is
// read only for the other items.
void KELCAfrPlaceHolderControl::BuildImageViewer(KELCAfrFormItem &formItem) {
  KELUnicodeString text = WantsRuntimeValues()
                              ? RuntimeValue()
                              : KELUnicodeString(KELAfrMessageLookup::GetResource(TextsCatalog(), Name() + ".Default"));
  AddIndentation(formItem);
  KELString field = "ImageViewer_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(text).Get());
  RecordValueText(text);
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerImageViewer");
  formItem.SetFieldDimension(field, KELMathPoint2Df(100, 21));
}

void KELCAfrPlaceHolderControl::BuildLegacyOptionPage(KELCAfrFormItem &formItem) {
  KELString field = "ToolsOptionPage_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", BoxedText(KELUnicodeString()).Get());
  RecordValueText(KELUnicodeString());
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerToolsOptionPage");
  formItem.SetFieldLabelDimension(field, KELMathPoint2Df(static_cast<float>(LabelWidth()), 21));
  formItem.SetFieldDimension(field, KELMathPoint2Df(100, 21));
}

// There is no repository to load from, so loading asks the script again. A custom tweaker has no
// value of its own to set here and has its whole form reloaded instead.
HRESULT KELCAfrPlaceHolderControl::LoadFromSetting() {
  if (!Page())
    return S_OK;
  if (_path == Path::CustomTweaker)
    return ControlForm() ? ControlForm()->ReloadForm() : S_OK;
  if (!WantsRuntimeValues())
    return S_OK;
  // The marker tells "no script function" from a real answer; an empty answer is ignored as well,
  // so the built value stays.
  KELUnicodeString runtime(kRuntimeMarker);
  GetInitValue(runtime);
  if (runtime.IsEmpty() || runtime == KELUnicodeString(kRuntimeMarker))
    return S_OK;
  if (_path != Path::Combo)
    return SetValueText(runtime);
  // The script answers with a title, but SetValueText expects a stored value. With values {3, 7},
  // the second title becomes "7". An unknown title is passed on as an empty text.
  int title = _valueTexts.Locate(runtime);
  return SetValueText(title ? KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[title - 1]))
                            : KELUnicodeString());
}

// A combo is left out, since its script value is a title that would first have to be translated as
// in LoadFromSetting. The other paths pass the script's text on unchanged.
HRESULT KELCAfrPlaceHolderControl::RefreshFromSetting() {
  if (!WantsRuntimeValues() || _path == Path::Combo)
    return S_OK;
  KELUnicodeString runtime(kRuntimeMarker);
  GetInitValue(runtime);
  if (runtime.IsEmpty() || runtime == KELUnicodeString(kRuntimeMarker))
    return S_OK;
  return SetValueText(runtime);
}

// Turns what the field sent into value text without changing the control, so OnValueChanged can
// still decide whether to record it. A null value casts to null boxes, and paths that look for a
// box then report that nothing was selected.
bool KELCAfrPlaceHolderControl::TextOfChange(KELBaseUnknown *value, const KELString &event,
                                             KELUnicodeString &text) const {
  auto *number = dynamic_cast<KELBoxingOfint *>(value);
  auto *boxedText = dynamic_cast<KELBoxingOfKELUnicodeString *>(value);
  switch (_path) {
  case Path::Combo:
  case Path::ImageCombo: {
    // A combo may send either a position or a title; an image combo is understood by position
    // alone. Locate counts from 1, so an unknown title becomes -1 and fails the range check below.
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
  // An int box is accepted too and written as a real number, so the value text keeps one number
  // format.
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
  // The option number comes from the event name, not from the value. The value is the button's
  // flag, and a flag other than 1, as when a button is switched off, selects nothing.
  case Path::Radio: {
    int option = KELAfrTitledOptions::OptionFromEvent(event, Name());
    if (PositionOfValue(option) < 0 || KELAfrTitledOptions::FlagOf(value) != 1)
      return false;
    text = KELUnicodeString(KELAfrNumberText::FromInt(option));
    return true;
  }
  case Path::Magnitude:
    if (!KELAfrMagnitudeField::ParameterOf(value))
      return false;
    text = KELUnicodeString(KELAfrNumberText::FromReal(ValueFromParameter(value), false));
    return true;
  default:
    if (boxedText)
      text = boxedText->GetValue();
    return boxedText != nullptr;
  }
}

// The status is both input and output: on entry it may ask for the new text alone, and the answer
// is returned in it. No repository is written, as there is no setting.
HRESULT KELCAfrPlaceHolderControl::OnValueChanged(const KELUnicodeString &, KELBaseUnknown *value,
                                                  const KELString &event, KELUnicodeString &status) {
  if (!Page())
    return S_OK;
  KELUnicodeString text;
  // Nothing was selected, so the recorded text stays as it is. A radio group asked for its new
  // text answers "Ignore"; in the other cases the status is left as it came.
  if (!TextOfChange(value, event, text)) {
    if (_path == Path::Radio && AsksOnlyNewText(status))
      status = KELUnicodeString("Ignore");
    return S_OK;
  }
  bool button = _path == Path::PushButton || _path == Path::EditorWithButton;
  // A caller that asks for the text gets it without its being recorded. The two button paths are
  // the exception and record it at once.
  if (AsksOnlyNewText(status)) {
    status = text;
    if (button)
      RecordValueText(text);
    return S_OK;
  }
  RecordValueText(text);
  return S_OK;
}

// The text must be a number that is not negative and is among the options; otherwise both the
// selected button and the value text stay unchanged.
void KELCAfrPlaceHolderControl::ShowRadioOption(const KELUnicodeString &text) {
  int option = -1;
  if (!KELAfrNumberText::ReadInt(text.ConvertToChar(), option) || option < 0 || PositionOfValue(option) < 0)
    return;
  SelectRadioOption(option);
  RecordValueText(text);
}

void KELCAfrPlaceHolderControl::ShowLineType(const KELUnicodeString &text) {
  int value = 0;
  KELAfrNumberText::ReadInt(text.ConvertToChar(), value);
  // With the new repository interface, a number outside 1 to the variant's highest becomes 1, and
  // the corrected number is recorded. Otherwise the text is recorded just as it came.
  if (KELAfrRepositoryKind::IsNewRepoAPI()) {
    if (value < 1 || value > LineTypeOf(_lineTypeVariant).highest)
      value = 1;
    RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(value)));
  } else {
    RecordValueText(text);
  }
  SetFieldValue(Boxed<KELBoxingOfint>(value - 1).Get());
}

void KELCAfrPlaceHolderControl::ShowImageChoice(const KELUnicodeString &text) {
  int current = 0;
  KELAfrNumberText::ReadInt(ValueText().ConvertToChar(), current);
  if (text == KELUnicodeString(kChooserRefresh)) {
    // The field moves to a neighbour, so that the item's next call with the
    // old value redraws the chooser.
    int position = PositionOfValue(current);
    // The neighbour is the previous option, or the next one for the first. With stored values {10,
    // 20, 30}, both 10 and 30 move to 20. A single option has no neighbour, and an unknown current
    // value has no position, so neither moves.
    int count = static_cast<int>(_optionIndices.size());
    int neighbour = position > 0 ? position - 1 : position + 1;
    if (position < 0 || neighbour >= count)
      return;
    SetFieldValue(Boxed<KELBoxingOfint>(neighbour).Get());
    // The neighbour's value is recorded along with the field, so that field and value text still
    // name the same option.
    RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[static_cast<std::size_t>(neighbour)])));
    return;
  }
  int value = 0;
  int position = KELAfrNumberText::ReadInt(text.ConvertToChar(), value) ? PositionOfValue(value) : -1;
  if (position < 0)
    return;
  SetFieldValue(Boxed<KELBoxingOfint>(position).Get());
  RecordValueText(text);
}

HRESULT KELCAfrPlaceHolderControl::SetValueText(const KELUnicodeString &text) {
  if (!ControlForm())
    return S_OK;
  // Magnitudes are handled before the switch because the number goes through the magnitude field's
  // own conversion and not into a plain box.
  if (ShowsMagnitude()) {
    double number = 0;
    if (KELAfrNumberText::ReadReal(text.ConvertToChar(), number))
      ShowStoredMagnitude(number);
    RecordValueText(text);
    return S_OK;
  }
  // Cases that return do their own recording, since they may refuse or correct the text. Cases
  // that break reach the common recording at the end, even when the text was no number and the
  // field kept its value.
  switch (_path) {
  case Path::Radio:
    ShowRadioOption(text);
    return S_OK;
  case Path::Combo: {
    int option = -1;
    int position = KELAfrNumberText::ReadInt(text.ConvertToChar(), option) ? PositionOfValue(option) : -1;
    if (position < 0)
      return S_OK;
    // The text names a stored value while the field shows a title. With values {3, 7}, "7" has
    // position 1 and so shows title 2. An unknown value returned above, leaving field and text
    // alone.
    SetFieldValue(BoxedText(_valueTexts[position + 1]).Get());
    RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(option)));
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
  RecordValueText(text);
  return S_OK;
}
