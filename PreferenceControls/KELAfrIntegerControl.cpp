//===- KELAfrIntegerControl.cpp - What the integer controls share ---------===//
#include "KELAfrIntegerControl.h"

#include "KELAfrCheckBoxFields.h"
#include "KELAfrChoiceOptions.h"
#include "KELAfrGraphicChoice.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrNumberText.h"
#include "KELAfrRepositoryKind.h"
#include "KELAfrTitledOptions.h"
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfKELVidRGBA.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"
#include "KELIAfrControlPage.h"

#include <algorithm>
#include <cmath>

namespace {
// Callers pass Get() of the temporary pointer, which holds the box until the end of the calling
// statement.
template <typename Box, typename Value> KELSmartPtr<Box> Boxed(Value value) {
  return KELSmartPtr<Box>::Adopt(new Box(value));
}

KELSmartPtr<KELBoxingOfKELUnicodeString> BoxedText(const KELUnicodeString &text) {
  return Boxed<KELBoxingOfKELUnicodeString>(text);
}

} // namespace

// A size of "*" marks an unsigned setting that holds an array. BuildChoice then adds no field, and
// SetValueText, OnValueChanged and RefreshFromSetting answer S_OK without doing anything.
template <typename T>
KELAfrIntegerControl<T>::KELAfrIntegerControl(const Arguments &arguments) : KELCAfrPreferenceControl(arguments) {
  if constexpr (IsUnsigned) {
    KELUnicodeString size;
    GetMetadataAttribute(MetadataNode(), "size", size);
    if (size == KELUnicodeString("*")) {
      _valueArray = true;
      SetRepresentationType("ValueArray");
    }
  }
}

// The unsigned branch keeps numbers above 2147483647 from passing through int.
template <typename T> KELString KELAfrIntegerControl<T>::Format(T value) {
  if constexpr (IsUnsigned)
    return KELAfrNumberText::FromUInt(value);
  else
    return KELAfrNumberText::FromInt(value);
}

// The signed branch reads into an int of its own, as T may be short, and leaves value alone when
// the text is no number. Callers count on this when they put a default in first.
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

// Callers run this before ReadSettingValue, so a number in the setting wins over the runtime
// value, and the runtime value over the default.
template <typename T> void KELAfrIntegerControl<T>::ApplyRuntimeValue(T &value) const {
  if (KELUnicodeString text = RuntimeValue(); !text.IsEmpty())
    Read(text.ConvertToChar(), value);
}

// Settles the default, the representation type and the path before a field is built, because the
// Build methods start from _values[0] and the later calls for showing and storing go by _path.
template <typename T> HRESULT KELAfrIntegerControl<T>::BuildControl() {
  if (!ControlForm())
    return S_OK;
  MetadataValues metadata = ReadMetadataValues();
  // These stand where the metadata gives no number. Missing bounds are therefore equal, which
  // leads an unlisted type to the radio group.
  T min = 1, max = 1, step = 1;
  Read(metadata.min, min);
  Read(metadata.max, max);
  Read(metadata.step, step);
  _valueTexts.Append(metadata.defaults);
  _values[0] = 1;

  KELString resourceFile = GetResourceFile();
  RangeKeys keys = ReadRangeKeys(resourceFile);
  // The default of the range keys comes before the first metadata default, and 1 remains when
  // neither can be read. The list counts from 1.
  if (!keys.defaultText.IsEmpty())
    Read(keys.defaultText, _values[0]);
  else if (!_valueTexts.IsEmpty())
    Read(_valueTexts[1].ConvertToChar(), _values[0]);
  // Kept apart because the Build methods overwrite _values[0] with the value shown, while
  // LoadFromSetting needs the default again after a reset.
  _default = _values[0];
  // Several defaults without a type are taken as the components of a colour. This has to be set
  // before Choose looks at the type.
  if (_valueTexts.Size() > 1 && GetRepresentationType().IsEmpty())
    SetRepresentationType("ColorCombo");

  KELSmartPtr<KELCAfrFormItem> formItem = CreateFormItem(FormItemPrefix() + Name());
  using Dispatch = KELAfrControlDispatch;
  _path = Dispatch::Choose(IsUnsigned ? Dispatch::Family::UnsignedInteger : Dispatch::Family::Integer,
                           GetRepresentationType(), MoreInfo(), min != max);
  if (formItem) {
    if (_path == Path::Magnitude)
      BuildMagnitudeField(formItem.Get(), resourceFile, min, max, step);
    else if (_path == Path::Slider || _path == Path::SpinBox)
      BuildNumberField(*formItem, resourceFile, _path == Path::Slider, min, max, step);
    else
      BuildChoice(*formItem, metadata);
  }
  ApplyHelpTexts();
  return S_OK;
}

// Shows the setting in a slider or spin box. The number is the default, then the runtime value,
// then the setting, each replacing the one before when it is there.
template <typename T>
void KELAfrIntegerControl<T>::BuildNumberField(KELCAfrFormItem &formItem, const KELString &resourceFile, bool slider,
                                               double min, double max, double step) {
  T value = _values[0];
  ApplyRuntimeValue(value);
  ReadSettingValue(&value);
  double shown = static_cast<double>(value);
  // An int field ends at 2147483647, while an unsigned setting can reach 4294967295, which a
  // double holds exactly. The slider stays an int field.
  bool doubleField = IsUnsigned && !slider;
  KELString tweaker =
      slider ? "KELAfrCtlTweakerSlider" : (doubleField ? "KELAfrCtlTweakerDoubleSpinBox" : "KELAfrCtlTweakerSpinBox");
  BuildSpinner(formItem, resourceFile, shown, min, max, step, doubleField ? "double" : "int", tweaker);
  if constexpr (IsUnsigned)
    KeepUnsigned(formItem);
  // The value is taken back from shown after the spinner is built, and a fraction is cut off: 7.9
  // gives 7.
  _values[0] = static_cast<T>(std::trunc(shown));
  RecordValueText(KELUnicodeString(Format(_values[0])));
}

// An unsigned setting takes no negative number and, in its real spin box,
// no fraction: the field refuses them rather than the store wrapping them.
template <typename T> void KELAfrIntegerControl<T>::KeepUnsigned(KELCAfrFormItem &formItem) const {
  // The field is looked up by name, so this must run after BuildSpinner has added it.
  KELCAfrFormItemField *field = formItem.FindField(GetValueFieldName());
  if (!field)
    return;
  field->SetWholeNumbers(true);
  auto *minimum = dynamic_cast<KELBoxingOfdouble *>(field->GetMinimum());
  auto *wholeMinimum = dynamic_cast<KELBoxingOfint *>(field->GetMinimum());
  // A lower bound of 5 stays. One of -10, or none at all, is replaced by 0.
  if ((minimum && minimum->GetValue() >= 0) || (wholeMinimum && wholeMinimum->GetValue() >= 0))
    return;
  // The new bound is boxed in the type of the field's value.
  if (field->GetValueTypeName() == "double")
    field->SetMinimum(Boxed<KELBoxingOfdouble>(0.0).Get());
  else
    field->SetMinimum(Boxed<KELBoxingOfint>(0).Get());
}

// Brings the default into the range first, so that it can stand in for a shown value that lies
// outside.
template <typename T>
void KELAfrIntegerControl<T>::BuildMagnitudeField(KELCAfrFormItem *formItem, const KELString &resourceFile, double min,
                                                  double max, double step) {
  MagnitudeRange range = ReadMagnitudeRange(resourceFile, min, max, step);
  double value = static_cast<double>(_values[0]);
  // A bound counts only when its flag is set. With a range of 0 to 20, a default of 50 becomes 20.
  if (range.minFlag && value < range.min)
    value = range.min;
  else if (range.maxFlag && value > range.max)
    value = range.max;
  T defaultValue = static_cast<T>(value);
  T shown = defaultValue;
  ApplyRuntimeValue(shown);
  ReadSettingValue(&shown);
  // An outside value is not moved to the nearest bound but gives way to the default: with 0 to 20
  // and a default of 5, a stored 30 shows 5.
  if ((range.minFlag && shown < range.min) || (range.maxFlag && shown > range.max))
    shown = defaultValue;
  _values[0] = shown;
  SetupMagnitude(formItem, static_cast<double>(shown), range);
  RecordValueText(KELUnicodeString(Format(shown)));
}

// Hands the setting's value on as text, so that SetValueText applies the same rules as for a text
// from elsewhere.
template <typename T> HRESULT KELAfrIntegerControl<T>::LoadFromSetting() {
  if (IsColour()) {
    ReadColour();
    return SetValueText(KELUnicodeString(KELAfrColourText::Format(Colour())));
  }
  // A setting that holds nothing any more (after a reset) shows the default,
  // as on a fresh start, not the value shown before.
  T value = _default;
  ReadSettingValue(&value);
  return SetValueText(KELUnicodeString(Format(value)));
}

// Brings the control up to date when the setting has changed, and sets the text only when it
// differs from the one shown. An empty text means there is nothing to compare.
template <typename T> HRESULT KELAfrIntegerControl<T>::RefreshFromSetting() {
  if (ValueText().IsEmpty() || _valueArray)
    return S_OK;
  if (IsColour()) {
    // The shown text fills the components first, so those the setting does not supply in range
    // keep what the user sees.
    SetColour(KELAfrColourText::Read(ValueText().ConvertToChar()));
    ReadColour();
    KELUnicodeString text(KELAfrColourText::Format(Colour()));
    return text != ValueText() ? SetValueText(text) : S_OK;
  }
  T value = _values[0];
  Read(ValueText().ConvertToChar(), value);
  ReadSettingValue(&value);
  // A number the control has no option or position for is passed over, and the shown value stays.
  if (!Accepts(value))
    return S_OK;
  KELUnicodeString text(Format(value));
  if (text != ValueText())
    return SetValueText(text);
  return S_OK;
}

// Shows a text without writing the setting. Colours, lists and pictures need a translation from
// stored value to field content and have their own methods; the rest put the number into the
// field.
template <typename T> HRESULT KELAfrIntegerControl<T>::SetValueText(const KELUnicodeString &text) {
  if (!ControlForm() || _valueArray)
    return S_OK;
  switch (_path) {
  case Path::Colour:
    return ShowColourText(text);
  case Path::Combo:
    return ShowChoiceText(text);
  case Path::Radio:
    return ShowRadioText(text);
  case Path::ImageCombo:
    return ShowImageText(text);
  default:
    break;
  }
  if (_graphic)
    return ShowGraphicText(text);
  T value = _values[0];
  bool read = Read(text.ConvertToChar(), value);
  // A text that is no number leaves the magnitude as it was, and the last good number is recorded
  // again in place of that text.
  if (ShowsMagnitude()) {
    if (read) {
      _values[0] = value;
      ShowStoredMagnitude(static_cast<double>(value));
    }
    RecordValueText(KELUnicodeString(Format(_values[0])));
    return S_OK;
  }
  // This spin box was built as a double field, so it is given a double.
  if (GetRepresentationType() == "Spinner" && IsUnsigned) {
    double number = 0;
    if (KELAfrNumberText::ReadReal(text.ConvertToChar(), number))
      SetFieldValue(Boxed<KELBoxingOfdouble>(number).Get());
  } else if (read) {
    SetFieldValue(Boxed<KELBoxingOfint>(static_cast<int>(value)).Get());
  }
  if (read)
    _values[0] = value;
  // Recorded even when it is no number; _values[0] then still holds the last number read.
  RecordValueText(text);
  return S_OK;
}

// Accepts a boxed int, a boxed double or a magnitude parameter. Fractions are cut toward zero, so
// 3.9 gives 3 and -3.9 gives -3. On false, number is untouched.
template <typename T> bool KELAfrIntegerControl<T>::ValueOf(KELBaseUnknown *value, T &number) const {
  if (auto *boxedInt = dynamic_cast<KELBoxingOfint *>(value)) {
    number = static_cast<T>(boxedInt->GetValue());
    return true;
  }
  if (auto *boxedDouble = dynamic_cast<KELBoxingOfdouble *>(value)) {
    number = static_cast<T>(std::trunc(boxedDouble->GetValue()));
    return true;
  }
  if (KELAfrMagnitudeField::ParameterOf(value)) {
    number = static_cast<T>(std::trunc(ValueFromParameter(value)));
    return true;
  }
  return false;
}

// Takes a change made in the field. Colours, lists and radio groups hand over something other than
// the stored number and go to their own handlers; the others are unboxed here and passed to Store.
template <typename T>
HRESULT KELAfrIntegerControl<T>::OnValueChanged(const KELUnicodeString &, KELBaseUnknown *value, const KELString &event,
                                                KELUnicodeString &status) {
  if (!Page() || _valueArray)
    return S_OK;
  switch (_path) {
  case Path::Colour:
    return ColourChanged(value, status);
  case Path::Combo:
  case Path::ImageCombo:
    return ChoiceChanged(value, status);
  case Path::Radio:
    return RadioChanged(value, event, status);
  default:
    break;
  }
  T number = 0;
  if (!ValueOf(value, number))
    return E_INVALIDARG;
  // Turns the chooser's position into the stored value: position 0 of a "LineType" stores 1,
  // position 0 of a "CursorType" stores 0.
  if (_graphic)
    number = static_cast<T>(number + _graphic->writtenOffset);
  return Store(number, status);
}

// The common end of a change to a single number. _values[0] and the recorded text are set
// together, so a later RefreshFromSetting compares against the number last handed to the setting.
template <typename T> HRESULT KELAfrIntegerControl<T>::Store(T number, KELUnicodeString &status) {
  KELUnicodeString text(Format(number));
  // The caller wants to know the text a change would give. It is answered in status, and neither
  // the setting nor the control changes.
  if (AsksOnlyNewText(status)) {
    status = text;
    return S_OK;
  }
  CompleteRepositories();
  WriteSettingValue(&number);
  _values[0] = number;
  RecordValueText(text);
  return S_OK;
}

// Tells whether the control can show a number. It relies on _graphic or _storedValues, so these
// must be filled before ApplyValueRule is called. Kinds without a list or range accept any number.
template <typename T> bool KELAfrIntegerControl<T>::Accepts(long long value) const {
  if (_graphic)
    return _graphic->Holds(value);
  if (_path == Path::CheckBox)
    return value == 0 || value == 1;
  bool listed = _path == Path::Combo || _path == Path::Radio || _path == Path::ImageCombo;
  return !listed || StoredValueIndex(value) >= 0;
}

// Counts from 0 and is negative when the value is not listed: with 0, 2 and 5 stored, 5 gives 2.
template <typename T> int KELAfrIntegerControl<T>::StoredValueIndex(long long value) const {
  return PositionIn(_storedValues, value);
}

// Picks the first value to show. A default that is not accepted becomes firstValid, and the
// runtime value or setting then replaces it if accepted. Only the last of those two is tested:
// with options 0 and 2, a runtime value of 2 and a setting of 7 show the default, not 2.
template <typename T> void KELAfrIntegerControl<T>::ApplyValueRule(T firstValid) {
  if (!Accepts(_values[0]))
    _values[0] = firstValid;
  T value = _values[0];
  ApplyRuntimeValue(value);
  ReadSettingValue(&value);
  if (Accepts(value))
    _values[0] = value;
  RecordValueText(KELUnicodeString(Format(_values[0])));
}

template <typename T>
void KELAfrIntegerControl<T>::BuildChoice(KELCAfrFormItem &formItem, const MetadataValues &metadata) {
  // Array settings get no choice field.
  if (_valueArray)
    return;
  switch (_path) {
  case Path::Combo:
    BuildCombo(formItem);
    return;
  case Path::Radio:
    BuildRadio(formItem, metadata);
    return;
  case Path::ImageCombo:
    BuildImageCombo(formItem);
    return;
  case Path::Colour:
    BuildColour(formItem, metadata);
    return;
  case Path::Date:
    BuildDate(formItem);
    return;
  case Path::CheckBox:
    BuildCheckBox(formItem);
    return;
  case Path::LineType:
  case Path::LineThickness:
  case Path::SymbolType:
  case Path::CursorType:
  case Path::ArrowType:
  case Path::CentreType:
    BuildGraphic(formItem);
    return;
  default:
    return;
  }
}

template <typename T> void KELAfrIntegerControl<T>::BuildCombo(KELCAfrFormItem &formItem) {
  // Until now this held the metadata defaults. It must be empty so that the titles line up with
  // _storedValues.
  _valueTexts = KELListValKELUnicodeString();
  _storedValues.clear();
  if (WantsRuntimeValues()) {
    GetInitValues(_valueTexts);
    // Runtime titles come without numbers, so each one's position, from 0, is its stored value.
    for (int i = 0; i < _valueTexts.Size(); ++i)
      _storedValues.push_back(i);
    KELUnicodeString initial;
    GetInitValue(initial);
    // The initial value replaces the default from the metadata, and the default stays when it is
    // no number.
    int number = 0;
    if (KELAfrNumberText::ReadInt(initial.ConvertToChar(), number))
      _values[0] = static_cast<T>(number);
  } else {
    KELAfrChoiceOptions::Enumerate(TextsCatalog(), Name(), &_valueTexts, _storedValues);
  }
  // Without options there is no first value for ApplyValueRule, so a label takes the field's
  // place.
  if (_storedValues.empty()) {
    KELAfrTitledOptions::AddMismatchLabel(formItem);
    return;
  }
  ApplyValueRule(static_cast<T>(_storedValues.front()));
  AddChoiceList(formItem, _valueTexts, StoredValueIndex(_values[0]));
}

// With the type "Radio" the options are the titled ones of the catalog. Otherwise the group is the
// last choice and takes its options from the metadata: an enumCount of 3 for "Grid" gives 0, 1 and
// 2, with "Grid0" as the text where a title is missing.
template <typename T>
void KELAfrIntegerControl<T>::BuildRadio(KELCAfrFormItem &formItem, const MetadataValues &metadata) {
  KELString name = Name();
  KELString catalog = TextsCatalog();
  std::vector<int> storedValues;
  KELListValKELUnicodeString titles;
  if (GetRepresentationType() == "Radio") {
    KELAfrChoiceOptions::Enumerate(catalog, name, &titles, storedValues);
  } else {
    SetRepresentationType("Radio");
    for (int value = 0; value < metadata.enumCount; ++value) {
      storedValues.push_back(value);
      titles.Append(KELAfrChoiceOptions::Title(catalog, name, value));
    }
  }
  if (storedValues.empty()) {
    KELAfrTitledOptions::AddMismatchLabel(formItem);
    return;
  }
  // Must be set before ApplyValueRule, which checks values against this list.
  _storedValues = storedValues;
  ApplyValueRule(static_cast<T>(_storedValues.front()));
  BuildRadioOptions(_storedValues, titles, static_cast<int>(_values[0]));
}

// Adds a labelled int field with its chooser. What shown means depends on the caller: a position
// for images and graphic kinds, the value itself for dates.
template <typename T>
void KELAfrIntegerControl<T>::AddIntegerField(KELCAfrFormItem &formItem, const KELString &name, int shown,
                                              float labelHeight, const KELMathPoint2Df &size,
                                              const KELString &tweakerClass) {
  AddIndentation(formItem);
  AddLabelField(formItem);
  AddValueField(formItem, name, "int", Boxed<KELBoxingOfint>(shown).Get());
  SetFieldSizes(formItem, name, labelHeight, false, size);
  formItem.SetTweakerClass(name, tweakerClass);
}

template <typename T> void KELAfrIntegerControl<T>::BuildImageCombo(KELCAfrFormItem &formItem) {
  KELString name = Name();
  KELListValKELUnicodeString images;
  _storedValues = KELAfrChoiceOptions::EnumerateImages(TextsCatalog(), name, &images);
  if (_storedValues.empty()) {
    KELAfrTitledOptions::AddMismatchLabel(formItem);
    return;
  }
  ApplyValueRule(static_cast<T>(_storedValues.front()));
  KELString fieldName = "ImageCombo_" + name;
  // The field holds the position of the option, not its stored value: with 3 and 7 stored, 7 is
  // shown as 1. ChoiceChanged goes the other way.
  AddIntegerField(formItem, fieldName, StoredValueIndex(_values[0]), 21, KELMathPoint2Df{100, 21},
                  "KELAfrCtlTweakerImageCombo");
  // The chooser draws the option images: the field lists their names.
  if (KELCAfrFormItemField *field = formItem.FindField(fieldName))
    KELAfrTitledOptions::SetChoiceTexts(*field, images, true);
}

template <typename T> void KELAfrIntegerControl<T>::BuildGraphic(KELCAfrFormItem &formItem) {
  KELString name = Name();
  KELString variant = KELAfrMessageLookup::GetResource(TextsCatalog(), name + ".LineType").Stripped();
  // Set before ApplyValueRule, because Accepts then tests against the range of this row.
  _graphic = KELAfrGraphicChoice::Find(GetRepresentationType(), variant);
  if (!_graphic)
    return;
  ApplyValueRule(static_cast<T>(_graphic->lowest));
  // A "LineType" of 3 is shown at position 2, a "CursorType" of 3 at position 3.
  AddIntegerField(formItem, _graphic->fieldPrefix + name, static_cast<int>(_values[0]) - _graphic->shownOffset, 21,
                  _graphic->fieldDimension, _graphic->tweakerClass);
  // The chooser shows the positions of the kind's values, and no other.
  if (KELCAfrFormItemField *field = formItem.FindField(GetValueFieldName())) {
    // The bounds are positions too: stored values 1 to 63 give 0 to 62.
    field->SetMinimum(Boxed<KELBoxingOfint>(_graphic->lowest - _graphic->shownOffset).Get());
    field->SetMaximum(Boxed<KELBoxingOfint>(_graphic->highest - _graphic->shownOffset).Get());
  }
}

template <typename T> void KELAfrIntegerControl<T>::BuildDate(KELCAfrFormItem &formItem) {
  // A date accepts any number, so the value passed as the first valid one is not needed and the
  // default can stand for it.
  ApplyValueRule(_values[0]);
  AddIntegerField(formItem, "DateChooser_" + Name(), static_cast<int>(_values[0]), 21, KELMathPoint2Df{100, 100},
                  "KELAfrCtlTweakerKELDateTime");
}

template <typename T> void KELAfrIntegerControl<T>::BuildCheckBox(KELCAfrFormItem &formItem) {
  // A default other than 0 or 1 becomes 0. Without any default, BuildControl's 1 stands and the
  // box starts checked unless a runtime value or the setting says otherwise.
  ApplyValueRule(0);
  AddCheckBoxField(formItem, static_cast<int>(_values[0]));
}

template <typename T> KELAfrColourText::Components KELAfrIntegerControl<T>::Colour() const {
  return {static_cast<int>(_values[0]), static_cast<int>(_values[1]), static_cast<int>(_values[2]),
          static_cast<int>(_values[3])};
}

template <typename T> void KELAfrIntegerControl<T>::SetColour(const KELAfrColourText::Components &colour) {
  _values[0] = static_cast<T>(colour.red);
  _values[1] = static_cast<T>(colour.green);
  _values[2] = static_cast<T>(colour.blue);
  _values[3] = static_cast<T>(colour.alpha);
}

template <typename T> void KELAfrIntegerControl<T>::ReadColour() {
  // 256 lies just outside the range of a component, so one that the read leaves unfilled fails the
  // test below and keeps its present value.
  T read[4] = {256, 256, 256, 256};
  if (!ReadSettingValue(read, _colourCount))
    return;
  for (int i = 0; i < _colourCount; ++i) {
    long long component = static_cast<long long>(read[i]);
    // Each component is judged alone: a read of 10, 300, 30 changes red and blue and keeps green.
    if (component >= 0 && component < 256)
      _values[i] = read[i];
  }
}

template <typename T>
void KELAfrIntegerControl<T>::BuildColour(KELCAfrFormItem &formItem, const MetadataValues &metadata) {
  KELAfrColourText::Components colour{100, 100, 100, 255};
  const KELListValKELUnicodeString &defaults = metadata.defaults;
  // Fewer than three defaults are not used at all, and the grey of 100, 100, 100 stays.
  if (defaults.Size() >= 3) {
    int *slots[] = {&colour.red, &colour.green, &colour.blue, &colour.alpha};
    for (int i = 0; i < std::min(defaults.Size(), 4); ++i)
      KELAfrNumberText::ReadInt(defaults[i + 1].ConvertToChar(), *slots[i]);
  }
  // Decides how many components are read and written from here on, so it comes before ReadColour.
  // With three, the alpha is never exchanged with the setting and 255 stays at the start.
  _colourCount = defaults.Size() >= 4 ? 4 : 3;
  SetColour(colour);
  ReadColour();
  RecordValueText(KELUnicodeString(KELAfrColourText::Format(Colour())));
  KELString field = AddColourField(formItem, KELAfrColourText::ToRGBA(Colour()));
  // Black may stand for no colour; the alpha plays no part in the test.
  if (_values[0] == 0 && _values[1] == 0 && _values[2] == 0)
    KELAfrTitledOptions::ApplyNoColourState(formItem, field, TextsCatalog(), Name());
}

// The text is recorded as it came, even where Read had to fill in missing components.
template <typename T> HRESULT KELAfrIntegerControl<T>::ShowColourText(const KELUnicodeString &text) {
  SetColour(KELAfrColourText::Read(text.ConvertToChar()));
  SetFieldValue(Boxed<KELBoxingOfKELVidRGBA>(KELAfrColourText::ToRGBA(Colour())).Get());
  RecordValueText(text);
  return S_OK;
}

template <typename T> HRESULT KELAfrIntegerControl<T>::ShowChoiceText(const KELUnicodeString &text) {
  T value = 0;
  int index = Read(text.ConvertToChar(), value) ? StoredValueIndex(value) : -1;
  // A text that names no option changes neither the field nor the recorded text.
  if (index < 0 || index >= _valueTexts.Size())
    return S_OK;
  // The combo field takes the title itself. The index counts from 0 and the list from 1.
  SetFieldValue(BoxedText(_valueTexts[index + 1]).Get());
  _values[0] = value;
  RecordValueText(KELUnicodeString(Format(value)));
  return S_OK;
}

template <typename T> HRESULT KELAfrIntegerControl<T>::ShowRadioText(const KELUnicodeString &text) {
  int value = -1;
  // The text must be the number of a listed option; anything else leaves the selection alone.
  if (!KELAfrNumberText::ReadInt(text.ConvertToChar(), value) || value < 0 || StoredValueIndex(value) < 0)
    return S_OK;
  SelectRadioOption(value);
  _values[0] = static_cast<T>(value);
  RecordValueText(text);
  return S_OK;
}

template <typename T> HRESULT KELAfrIntegerControl<T>::ShowImageText(const KELUnicodeString &text) {
  int current = StoredValueIndex(_values[0]);
  // The item's chooser refresh sends this text and then the old value: moving
  // to a neighbour first makes the chooser redraw the old choice.
  if (text == KELUnicodeString("##*##")) {
    // A redraw needs a second option to move to.
    if (current < 0 || _storedValues.size() < 2)
      return S_OK;
    // The option before, or the second one when the first is shown. With 3, 7 and 9 stored and 7
    // shown, the chooser moves to position 0 and 3 is recorded until the old value follows.
    int neighbour = current > 0 ? current - 1 : current + 1;
    SetFieldValue(Boxed<KELBoxingOfint>(neighbour).Get());
    _values[0] = static_cast<T>(_storedValues[static_cast<std::size_t>(neighbour)]);
    RecordValueText(KELUnicodeString(Format(_values[0])));
    return S_OK;
  }
  T value = 0;
  int index = Read(text.ConvertToChar(), value) ? StoredValueIndex(value) : -1;
  if (index < 0)
    return S_OK;
  SetFieldValue(Boxed<KELBoxingOfint>(index).Get());
  _values[0] = value;
  RecordValueText(text);
  return S_OK;
}

template <typename T> HRESULT KELAfrIntegerControl<T>::ShowGraphicText(const KELUnicodeString &text) {
  T value = 0;
  // Without a number the chooser keeps its position, and only the text is recorded.
  if (!Read(text.ConvertToChar(), value)) {
    RecordValueText(text);
    return S_OK;
  }
  KELUnicodeString shown = text;
  // With a range of 1 to 8, the text "12" is shown and recorded as 1, at position 0. Kinds without
  // the flag, or the older repository kind, take the number as it is.
  if (_graphic->clampsValueTexts && KELAfrRepositoryKind::IsNewRepoAPI() && !_graphic->Holds(value)) {
    value = static_cast<T>(_graphic->lowest);
    shown = KELUnicodeString(Format(value));
  }
  SetFieldValue(Boxed<KELBoxingOfint>(static_cast<int>(value) - _graphic->shownOffset).Get());
  _values[0] = value;
  RecordValueText(shown);
  return S_OK;
}

template <typename T> HRESULT KELAfrIntegerControl<T>::ColourChanged(KELBaseUnknown *value, KELUnicodeString &status) {
  auto *boxed = dynamic_cast<KELBoxingOfKELVidRGBA *>(value);
  if (!boxed)
    return E_INVALIDARG;
  const KELVidRGBA &rgba = boxed->GetValue();
  KELAfrColourText::Components colour{rgba.red, rgba.green, rgba.blue, rgba.alpha};
  KELUnicodeString text(KELAfrColourText::Format(colour));
  // Answered before SetColour, so a mere question leaves the shown colour as it was.
  if (AsksOnlyNewText(status)) {
    status = text;
    return S_OK;
  }
  SetColour(colour);
  CompleteRepositories();
  // Writes three or four components, as BuildColour found them in the defaults.
  WriteSettingValue(_values, _colourCount);
  RecordValueText(text);
  return S_OK;
}

template <typename T> HRESULT KELAfrIntegerControl<T>::ChoiceChanged(KELBaseUnknown *value, KELUnicodeString &status) {
  int index = -1;
  if (!KELAfrTitledOptions::ChoiceOf(value, _valueTexts, index))
    return E_INVALIDARG;
  // The content matches no option, so there is nothing to store. A caller that asks for the new
  // text is told "Ignore" and the call still succeeds.
  if (index < 0 || index >= static_cast<int>(_storedValues.size())) {
    if (AsksOnlyNewText(status))
      status = "Ignore";
    return S_OK;
  }
  // Turns the position back into the stored value: with 0, 2 and 5 stored, position 1 stores 2.
  return Store(static_cast<T>(_storedValues[static_cast<std::size_t>(index)]), status);
}

template <typename T>
HRESULT KELAfrIntegerControl<T>::RadioChanged(KELBaseUnknown *value, const KELString &event, KELUnicodeString &status) {
  if (!dynamic_cast<KELBoxingOfint *>(value))
    return E_INVALIDARG;
  // The box only carries the option's on or off flag; which option it belongs to is read from the
  // event.
  int storedValue = KELAfrTitledOptions::OptionFromEvent(event, Name());
  bool selected = KELAfrTitledOptions::FlagOf(value) == 1 && storedValue >= 0 && StoredValueIndex(storedValue) >= 0;
  // Deselections and unknown options are answered with "Ignore", so that the caller does not take
  // them for a new value.
  if (AsksOnlyNewText(status)) {
    status = selected ? KELUnicodeString(Format(static_cast<T>(storedValue))) : KELUnicodeString("Ignore");
    return S_OK;
  }
  // Choosing an option also deselects the one before: only the selection
  // is written.
  if (!selected)
    return S_OK;
  return Store(static_cast<T>(storedValue), status);
}

// The member bodies stand in this source file, so a control for a further number type needs its
// own line here or it will not link.
template class KELAfrIntegerControl<int>;
template class KELAfrIntegerControl<short>;
template class KELAfrIntegerControl<unsigned int>;
