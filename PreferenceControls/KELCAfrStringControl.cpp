//===- KELCAfrStringControl.cpp - The control of a text setting -----------===//
#include "KELCAfrStringControl.h"

#include "KELAfrChoiceOptions.h"
#include "KELAfrControlDispatch.h"
#include "KELAfrEnvironmentReferences.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrMetadataNames.h"
#include "KELAfrNumberText.h"
#include "KELAfrTitledOptions.h"
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"

// Chooses how one text setting is shown, builds its form item, and carries values between the form
// field and the repository. BuildControl must run first: it reads the metadata, picks the kind,
// finds the default and builds the fields, and the later operations branch on the kind it left
// behind. Repository texts come in through ReadText, and user edits arrive at OnValueChanged and
// leave through WriteText. For combos and radio groups the recorded value text is normally the
// option's index as a number, while the repository holds its allowed value or title. Two lists tie
// these together: `_optionIndices`, counted from 0, and `_valueTexts`, counted from 1.
KEL_IMPLEMENT_CLASS(KELCAfrStringControl, KELCAfrPreferenceControl, "AfrPreferenceControls")

/// A kind shown by one text field: its representation type after the build
/// (null: unchanged), field prefix, tweaker, sizes, and whether it shows the
/// stored setting and expands references.
struct KELCAfrStringControl::FieldKind {
  Kind kind;
  // Null leaves the representation type as it was; BuildField tests for null here, not for an
  // empty string.
  const char *representation;
  const char *fieldPrefix;
  const char *fieldRepresentation;
  // Must not be null: BuildField looks at the first character, and an empty string sets no
  // tweaker.
  const char *tweaker;
  float labelHeight;
  bool nameDimension;
  KELMathPoint2Df valueDimension;
  bool readsSetting;
  // Has an effect only together with readsSetting, because BuildField expands inside that branch.
  bool expands;
};

namespace {
using Kind = KELCAfrStringControl::Kind;

// The returned pointer owns the new box, so `Boxed<...>(...).Get()` written as an argument stays
// valid until the call returns. Whoever keeps the box longer needs a reference of its own.
template <typename Box, typename Value> KELSmartPtr<Box> Boxed(Value value) {
  return KELSmartPtr<Box>::Adopt(new Box(value));
}

bool IsElementNamed(const KELXMLDOMNode &node, const char *name) {
  return KELAfrMetadataNames::IsElementNamed(node, name);
}

// In a DOM tree the text of an element is held by a child node, hence the step through
// GetFirstChild before the node value is taken. Children with other names are passed over.
template <typename Visit> void ForEachValue(const KELXMLDOMNode &element, Visit visit) {
  for (KELXMLDOMNode value = element.GetFirstChild(); value; value = value.GetNextSibling())
    if (IsElementNamed(value, "value"))
      visit(value.GetFirstChild().GetNodeValue());
}

// Removes one enclosing pair, so a five-character `"abc"` becomes `abc`. The length test keeps a
// single quote character from counting as both ends; two quotes alone give an empty text.
KELUnicodeString WithoutQuotes(const KELUnicodeString &value) {
  const std::string &text = value.ConvertToUTF8();
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return KELUnicodeString(std::string_view(text).substr(1, text.size() - 2));
  return value;
}

// A size of "3" makes an array, "2" does not, and neither does a text that fails to read as a
// number. "*" is no number and is therefore tested first.
bool SizeMakesArray(const KELUnicodeString &size) {
  if (size == KELUnicodeString("*"))
    return true;
  int count = 0;
  return KELAfrNumberText::ReadInt(size.ConvertToChar(), count) && count > 2;
}

/// The kinds the representation type names, in the order they are tested.
struct NamedKind {
  KELAfrControlDispatch::Path path;
  Kind kind;
};
// A path without a row here is no error: ChooseKind then decides from the metadata lists. The
// paths are all different, so the order of the rows does not change the result.
constexpr NamedKind kNamedKinds[] = {
    {KELAfrControlDispatch::Path::Radio, Kind::Radio},
    {KELAfrControlDispatch::Path::FontCombo, Kind::FontCombo},
    {KELAfrControlDispatch::Path::Combo, Kind::Combo},
    {KELAfrControlDispatch::Path::File, Kind::File},
    {KELAfrControlDispatch::Path::Folder, Kind::Folder},
    {KELAfrControlDispatch::Path::Text, Kind::TextField},
    {KELAfrControlDispatch::Path::MultiLineText, Kind::MultiLineText},
    {KELAfrControlDispatch::Path::PushButton, Kind::PushButton},
    {KELAfrControlDispatch::Path::EditorWithButton, Kind::EditorWithButton},
    {KELAfrControlDispatch::Path::ObjectChooser, Kind::ObjectChooser},
    {KELAfrControlDispatch::Path::CheckBox, Kind::CheckBox},
    {KELAfrControlDispatch::Path::Password, Kind::Password},
};
} // namespace

// Null is an expected answer: push button, check box, combo, radio group and text array have no
// row, and BuildControl relies on the null to reach their own builders. The table is static, so
// the returned row stays valid.
const KELCAfrStringControl::FieldKind *KELCAfrStringControl::FieldKindOf(Kind kind) {
  // The rows are filled by position, so a member added to FieldKind or moved within it needs the
  // same change in every row.
  static const FieldKind kinds[] = {
      {Kind::TextField, "Text", "String_", "", "", 20, true, {300, 0}, true, true},
      {Kind::ShortText, "TextEdt", "String_", "", "", 20, true, {100, 0}, true, true},
      {Kind::MultiLineText,
       "MultiLineEditor",
       "String_",
       "",
       "KELAfrCtlTweakerTextEditor",
       20,
       true,
       {300, 50},
       true,
       true},
      {Kind::Password, "Password", "String_", "", "KELAfrCtlTweakerPasswordText", 21, false, {100, 21}, true, true},
      {Kind::File, "FileChooser", "FileChooser_", "", "KELAfrCtlTweakerFileSelect", 20, true, {100, 0}, true, true},
      {Kind::Folder,
       "FolderChooser",
       "FolderChooser_",
       "",
       "KELAfrCtlTweakerFolderSelect",
       20,
       true,
       {100, 0},
       true,
       true},
      {Kind::EditorWithButton,
       nullptr,
       "EditorWithPushButton_",
       "",
       "KELAfrCtlTweakerEditorWithPushButton",
       21,
       false,
       {100, 21},
       false,
       false},
      {Kind::ObjectChooser,
       nullptr,
       "PLMChooser_",
       "",
       "KELAfrCtlTweakerPLMChooser",
       21,
       false,
       {100, 21},
       false,
       false},
      {Kind::FontCombo,
       "FontCombo",
       "ListOfUnicodeString",
       "fontFamily",
       "KELAfrTweakerStrokeFonts",
       20,
       true,
       {100, 0},
       true,
       false},
  };
  for (const FieldKind &row : kinds)
    if (row.kind == kind)
      return &row;
  return nullptr;
}

KELCAfrStringControl::KELCAfrStringControl(const Arguments &arguments) : KELCAfrPreferenceControl(arguments) {}

// Fills `_allowedValues` and `_valueTexts` as a side effect, so it has to run before ChooseKind,
// which counts them, and before ReadDefaultText, which takes the first default.
bool KELCAfrStringControl::ReadTextMetadata() {
  const KELXMLDOMNode &metadata = MetadataNode();
  if (!metadata)
    return false;
  KELUnicodeString size;
  GetMetadataAttribute(metadata, "size", size);
  // Starts as "true" so that Unicode text is the normal case; the flag is cleared by "false"
  // alone, in upper or lower case.
  KELUnicodeString unicode("true");
  GetMetadataAttribute(metadata, "Unicode", unicode);
  if (unicode.IsEqualIgnoringCase(KELUnicodeString("false")))
    _unicode = 0;
  for (KELXMLDOMNode child = metadata.GetFirstChild(); child; child = child.GetNextSibling()) {
    // Allowed values lose their quotes, while defaults are kept as written. The general, Windows
    // and Unix defaults all go into one list in document order.
    if (IsElementNamed(child, "enum"))
      ForEachValue(child, [this](const KELUnicodeString &value) { _allowedValues.Append(WithoutQuotes(value)); });
    else if (IsElementNamed(child, "default") || IsElementNamed(child, "defaultWindows") ||
             IsElementNamed(child, "defaultUnix"))
      ForEachValue(child, [this](const KELUnicodeString &value) { _valueTexts.Append(value); });
  }
  return SizeMakesArray(size);
}

// A kind named by the representation type wins over the metadata. Otherwise two or more allowed
// values give a combo when there is at most one default, and a short text field when there are
// more, as the defaults then serve as display texts. The size matters only after both tests fail.
KELCAfrStringControl::Kind KELCAfrStringControl::ChooseKind(bool sizeMakesArray) const {
  KELAfrControlDispatch::Path path =
      KELAfrControlDispatch::Choose(KELAfrControlDispatch::Family::Text, GetRepresentationType(), MoreInfo(), false);
  for (const NamedKind &named : kNamedKinds)
    if (named.path == path)
      return named.kind;
  if (_allowedValues.Size() >= 2)
    return _valueTexts.Size() <= 1 ? Kind::Combo : Kind::ShortText;
  return sizeMakesArray ? Kind::TextArray : Kind::TextField;
}

void KELCAfrStringControl::ReadDefaultText() {
  // A default in the resource file takes precedence over the metadata.
  KELString key = Name() + ".Default";
  if (std::optional<KELUnicodeString> message = KELAfrMessageLookup::Find(GetResourceFile(), key)) {
    _defaultText = *message;
  } else if (!_valueTexts.IsEmpty()) {
    _defaultText = _valueTexts[1];
    // Remembers where the default came from, because BuildOptions reads a metadata default as an
    // option title and a resource default as an option index.
    _defaultFromMetadata = true;
  }
}

KELUnicodeString KELCAfrStringControl::Expanded(const KELUnicodeString &text) const {
  return KELAfrEnvironmentReferences::AreKept(MoreInfo()) ? text : KELAfrEnvironmentReferences::Expand(text);
}

// The caller puts the text to fall back on into `text` beforehand. False means either that the
// read failed or that the same text was read, and in both cases `text` is unchanged.
bool KELCAfrStringControl::ReadText(KELUnicodeString &text) const {
  KELUnicodeString read;
  if (_unicode) {
    if (!ReadSettingValue(&read))
      return false;
  } else {
    // An 8-bit setting is read into a narrow string and converted here, so the callers handle one
    // string type.
    KELString narrow;
    if (!ReadSettingValue(&narrow))
      return false;
    read = KELUnicodeString(narrow);
  }
  // With lists of equal length, a stored allowed value is replaced by the display text at the same
  // place. With allowed values a, b and texts Alpha, Beta, a stored b is returned as Beta.
  // ChangeText does the reverse before writing.
  if (!_allowedValues.IsEmpty() && _allowedValues.Size() == _valueTexts.Size())
    if (int at = _allowedValues.Locate(read))
      read = _valueTexts[at];
  // Compared after the replacement above, so the caller's text is measured against the display
  // text.
  if (read == text)
    return false;
  text = read;
  return true;
}

void KELCAfrStringControl::WriteText(const KELUnicodeString &text) { WriteSettingText(text, _unicode != 0); }

HRESULT KELCAfrStringControl::BuildControl() {
  if (!ControlForm())
    return S_OK;
  // The argument is evaluated before the call, so the metadata lists are filled by the time
  // ChooseKind counts them.
  _kind = ChooseKind(ReadTextMetadata());
  ReadDefaultText();
  if (KELSmartPtr<KELCAfrFormItem> formItem = CreateFormItem("StringControl" + Name())) {
    // The kinds with a table row share BuildField; what remains after the other tests is the text
    // array, which gets a representation type but no field.
    if (const FieldKind *kind = FieldKindOf(_kind))
      BuildField(*formItem, *kind);
    else if (_kind == Kind::PushButton)
      BuildPushButton(*formItem);
    else if (_kind == Kind::CheckBox)
      BuildCheckBox(*formItem);
    else if (IsChoice())
      BuildOptions(*formItem);
    else
      SetRepresentationType("TEXTARR");
  }
  ApplyHelpTexts();
  return S_OK;
}

void KELCAfrStringControl::BuildField(KELCAfrFormItem &formItem, const FieldKind &kind) {
  KELUnicodeString text;
  if (kind.readsSetting) {
    // Runtime value or default first, then the stored setting over it, and expansion last, so that
    // references are expanded whichever source supplied the text.
    text = ShownDefault();
    ReadText(text);
    if (kind.expands)
      text = Expanded(text);
  }
  if (kind.representation)
    SetRepresentationType(kind.representation);
  KELString field = kind.fieldPrefix + Name();
  AddIndentation(formItem);
  AddLabelField(formItem);
  // The field is added before its sizes and tweaker are set, since both address it by name.
  AddValueField(formItem, field, "KELUnicodeString", Boxed<KELBoxingOfKELUnicodeString>(text).Get(),
                kind.fieldRepresentation);
  RecordValueText(text);
  SetFieldSizes(formItem, field, kind.labelHeight, kind.nameDimension, kind.valueDimension);
  if (*kind.tweaker)
    formItem.SetTweakerClass(field, kind.tweaker);
}

// Neither the default nor the stored setting is consulted: the field starts at "0".
void KELCAfrStringControl::BuildPushButton(KELCAfrFormItem &formItem) {
  KELString field = "PushButton_" + Name();
  AddValueField(formItem, field, "KELUnicodeString", Boxed<KELBoxingOfKELUnicodeString>(KELUnicodeString("0")).Get());
  formItem.SetTweakerClass(field, "KELAfrCtlTweakerPushButton");
  RecordValueText(KELUnicodeString("0"));
}

void KELCAfrStringControl::BuildCheckBox(KELCAfrFormItem &formItem) {
  KELUnicodeString text = ShownDefault();
  ReadText(text);
  int value = -1;
  KELAfrNumberText::ReadInt(text.ConvertToChar(), value);
  AddCheckBoxField(formItem, value);
  // Recorded from the number, not from the text that was read, so that the value text agrees with
  // what the field was given.
  RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(value)));
}

KELUnicodeString KELCAfrStringControl::ShownDefault() const {
  KELUnicodeString runtime = RuntimeValue();
  return runtime.IsEmpty() ? _defaultText : runtime;
}

int KELCAfrStringControl::PositionOfIndex(int optionIndex) const { return PositionIn(_optionIndices, optionIndex); }

// Titles are tried first, then allowed values. Locate counts from 1 and gives 0 for no match, so
// the third allowed value belongs to option index 2. With `_optionIndices` {0, 2} that is position
// 1, and the second allowed value, index 1, has no position.
int KELCAfrStringControl::PositionOfText(const KELUnicodeString &text) const {
  if (int title = _valueTexts.Locate(text))
    return title - 1;
  if (int allowed = _allowedValues.Locate(text))
    return PositionOfIndex(allowed - 1);
  return -1;
}

int KELCAfrStringControl::DefaultPosition(const KELUnicodeString &defaultText, bool namesTitle) const {
  int position = -1;
  if (namesTitle) {
    // A title that is not found gives 0 - 1 = -1, which the last line turns into the first option.
    position = _valueTexts.Locate(defaultText) - 1;
  } else {
    int optionIndex = -1;
    if (KELAfrNumberText::ReadInt(defaultText.ConvertToChar(), optionIndex))
      position = PositionOfIndex(optionIndex);
  }
  return position < 0 ? 0 : position;
}

// `position` must lie within `_optionIndices`; nothing is checked here. Allowed values are looked
// up by option index, not by position: with indices {0, 2}, position 1 gives the third allowed
// value. An index past the end of that list gives an empty text, and without allowed values the
// title itself is stored.
KELUnicodeString KELCAfrStringControl::StoredTextAt(int position) const {
  if (!_allowedValues.IsEmpty()) {
    int allowed = _optionIndices[static_cast<std::size_t>(position)] + 1;
    return allowed <= _allowedValues.Size() ? _allowedValues[allowed] : KELUnicodeString();
  }
  return _valueTexts[position + 1];
}

KELUnicodeString KELCAfrStringControl::OptionTextOf(const KELUnicodeString &read,
                                                    const KELUnicodeString &fallback) const {
  int position = PositionOfText(read);
  if (position < 0)
    return fallback;
  return KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[static_cast<std::size_t>(position)]));
}

void KELCAfrStringControl::BuildOptions(KELCAfrFormItem &formItem) {
  bool radio = _kind == Kind::Radio;
  SetRepresentationType(radio ? "Radio" : "Combo");
  KELString name = Name();
  // Until now the list held the metadata defaults; from here on it holds the option titles. It is
  // emptied together with `_optionIndices` because the two must stay parallel: the title for
  // position p is `_valueTexts[p + 1]`.
  _valueTexts.RemoveAll();
  _optionIndices.clear();
  KELUnicodeString defaultText = _defaultText;
  bool namesTitle = _defaultFromMetadata;
  if (WantsRuntimeValues()) {
    GetInitValues(_valueTexts);
    for (int i = 0; i < _valueTexts.Size(); ++i)
      _optionIndices.push_back(i);
    GetInitValue(defaultText);
    // An initial value that is not among the runtime texts is tried as an option index instead.
    namesTitle = _valueTexts.Locate(defaultText) != 0;
  } else {
    KELAfrChoiceOptions::Enumerate(TextsCatalog(), name, &_valueTexts, _optionIndices);
  }
  // Without options there is no valid position, and the lookups below would index an empty vector.
  if (_optionIndices.empty()) {
    KELAfrTitledOptions::AddMismatchLabel(formItem);
    return;
  }
  // The default is settled first, so it stands when the setting cannot be read or names no option.
  int position = DefaultPosition(defaultText, namesTitle);
  KELUnicodeString stored;
  bool readFreeText = false;
  if (ReadText(stored)) {
    int read = PositionOfText(stored);
    if (read >= 0)
      position = read;
    readFreeText = read < 0 && TakesFreeText() && !stored.IsEmpty();
  }
  // A sole runtime value leaves no choice, so it is selected and written during the build,
  // whatever was stored before.
  if (WantsRuntimeValues() && _valueTexts.Size() == 1 && HasSystemRepository()) {
    position = 0;
    WriteText(StoredTextAt(0));
  }
  int optionIndex = _optionIndices[static_cast<std::size_t>(position)];
  RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(optionIndex)));
  if (radio) {
    BuildRadioOptions(_optionIndices, _valueTexts, optionIndex);
    return;
  }
  AddChoiceList(formItem, _valueTexts, position);
  if (TakesFreeText())
    OpenComboToFreeText(formItem, readFreeText ? &stored : nullptr);
}

// Typed text is accepted only when nothing restricts the values: no allowed list, no runtime
// values, and no request for a non-editable combo.
bool KELCAfrStringControl::TakesFreeText() const {
  return _kind == Kind::Combo && _allowedValues.IsEmpty() && !WantsRuntimeValues() && !NonEditableCombo();
}

// A string setting that lists no allowed values keeps any text: its combo
// takes a typed text, and shows a stored one that names none of its options.
void KELCAfrStringControl::OpenComboToFreeText(KELCAfrFormItem &formItem, const KELUnicodeString *stored) {
  KELCAfrFormItemField *combo = formItem.FindField("ListOfUnicodeString" + Name());
  if (!combo)
    return;
  combo->SetTakesOnlyChoices(false);
  if (stored) {
    // Replaces the option chosen by default with the stored text, and the recorded value text
    // becomes that text instead of an option index.
    combo->SetValue(Boxed<KELBoxingOfKELUnicodeString>(*stored).Get());
    RecordValueText(*stored);
  }
}

// For a combo or radio group `text` is an option index. With indices {0, 2}, "2" selects position
// 1, shows the second title and records "2", while "1" matches nothing. A text without a match is
// taken as free text if the combo allows it and is otherwise ignored with S_OK.
HRESULT KELCAfrStringControl::SetValueText(const KELUnicodeString &text) {
  if (_kind == Kind::TextArray)
    return S_OK;
  if (IsChoice()) {
    int optionIndex = -1;
    int position = KELAfrNumberText::ReadInt(text.ConvertToChar(), optionIndex) ? PositionOfIndex(optionIndex) : -1;
    if (position < 0 && TakesFreeText() && !text.IsEmpty()) {
      SetFieldValue(Boxed<KELBoxingOfKELUnicodeString>(text).Get());
      RecordValueText(text);
      return S_OK;
    }
    if (position < 0)
      return S_OK;
    if (_kind == Kind::Radio)
      SelectRadioOption(optionIndex);
    else
      SetFieldValue(Boxed<KELBoxingOfKELUnicodeString>(_valueTexts[position + 1]).Get());
    RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(optionIndex)));
    return S_OK;
  }
  if (_kind == Kind::CheckBox) {
    int value = 0;
    if (KELAfrNumberText::ReadInt(text.ConvertToChar(), value))
      SetFieldValue(Boxed<KELBoxingOfint>(value).Get());
    RecordValueText(text);
    return S_OK;
  }
  // Recorded first, then read back, so the field and the value text receive the same expanded
  // text.
  RecordValueText(Expanded(text));
  SetFieldValue(Boxed<KELBoxingOfKELUnicodeString>(ValueText()).Get());
  return S_OK;
}

// Masks what callers outside get; the code in this class uses ValueText() and so still works with
// the real text.
KELUnicodeString KELCAfrStringControl::GetValueText() const {
  if (_kind == Kind::Password && !ValueText().IsEmpty())
    return KELUnicodeString(PasswordMask);
  return ValueText();
}

KELListValKELUnicodeString KELCAfrStringControl::GetValueTexts() const { return _valueTexts; }

HRESULT KELCAfrStringControl::LoadFromSetting() {
  if (_kind == Kind::TextArray)
    return S_OK;
  // A setting that holds nothing any more (after a reset) shows the default.
  KELUnicodeString text = _defaultText;
  // The result can be ignored: if nothing is read, the default placed in `text` remains.
  ReadText(text);
  // A choice shows an option index: the stored text names its option.
  if (IsChoice())
    return SetValueText(OptionTextOf(text, ValueText()));
  return SetValueText(text);
}

HRESULT KELCAfrStringControl::RefreshFromSetting() {
  if (_kind == Kind::TextArray || GetFormItemName().IsEmpty())
    return S_OK;
  // Starting from the current value text means a failed read counts as no change, unlike
  // LoadFromSetting, which falls back to the default.
  KELUnicodeString text = ValueText();
  if (IsChoice()) {
    KELUnicodeString read;
    // A choice is read into a separate text because its value text is an option index and cannot
    // be compared with the stored text.
    if (ReadText(read))
      text = OptionTextOf(read, ValueText());
  } else {
    ReadText(text);
  }
  return text == ValueText() ? S_OK : SetValueText(text);
}

// Changes are ignored without a page. The kinds not named in the switch, including the password
// and the choosers, are handled as plain text.
HRESULT KELCAfrStringControl::OnValueChanged(const KELUnicodeString &, KELBaseUnknown *value, const KELString &event,
                                             KELUnicodeString &status) {
  if (!Page() || _kind == Kind::TextArray)
    return S_OK;
  switch (_kind) {
  case Kind::Combo:
    return ChangeCombo(value, status);
  case Kind::Radio:
    return ChangeRadio(value, event, status);
  case Kind::CheckBox:
    return ChangeCheckBox(value, status);
  default:
    return ChangeText(value, status);
  }
}

// A value that ChoiceOf cannot interpret is an invalid argument, whereas one that names no option
// is tried as free text and otherwise dropped with S_OK.
HRESULT KELCAfrStringControl::ChangeCombo(KELBaseUnknown *value, KELUnicodeString &status) {
  int position = -1;
  if (!KELAfrTitledOptions::ChoiceOf(value, _valueTexts, position))
    return E_INVALIDARG;
  auto *typed = dynamic_cast<KELBoxingOfKELUnicodeString *>(value);
  if (position < 0 && typed && TakesFreeText())
    return ChangeComboToFreeText(typed->GetValue(), status);
  if (position < 0 || position >= static_cast<int>(_optionIndices.size()))
    return S_OK;
  KELUnicodeString stored = StoredTextAt(position);
  // `status` works both ways: when it asks for the new text alone, the text that would be stored
  // is returned in it, and neither the repository nor the value text changes.
  if (AsksOnlyNewText(status)) {
    status = stored;
    return S_OK;
  }
  WriteText(stored);
  RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(_optionIndices[static_cast<std::size_t>(position)])));
  return S_OK;
}

HRESULT KELCAfrStringControl::ChangeComboToFreeText(const KELUnicodeString &text, KELUnicodeString &status) {
  if (AsksOnlyNewText(status)) {
    status = text;
    return S_OK;
  }
  WriteText(text);
  RecordValueText(text);
  return S_OK;
}

HRESULT KELCAfrStringControl::ChangeRadio(KELBaseUnknown *value, const KELString &event, KELUnicodeString &status) {
  // The option is identified by the event name, and the value tells whether that option is on.
  int optionIndex = KELAfrTitledOptions::OptionFromEvent(event, Name());
  int position = PositionOfIndex(optionIndex);
  int flag = KELAfrTitledOptions::FlagOf(value);
  if (position < 0)
    return S_OK;
  KELUnicodeString title = _valueTexts[position + 1];
  if (AsksOnlyNewText(status)) {
    // An option that is not switched on answers "Ignore", as it has no text to store.
    status = flag == 1 ? title : KELUnicodeString("Ignore");
    return S_OK;
  }
  // Ends here for a button that is not on, so the setting is written by the selected option alone.
  if (flag != 1)
    return S_OK;
  // The allowed value is stored when the lists are of equal length, otherwise the title.
  bool paired = _allowedValues.Size() == _valueTexts.Size();
  WriteText(paired ? _allowedValues[position + 1] : title);
  RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(optionIndex)));
  return S_OK;
}

HRESULT KELCAfrStringControl::ChangeCheckBox(KELBaseUnknown *value, KELUnicodeString &status) {
  auto *boxed = dynamic_cast<KELBoxingOfint *>(value);
  if (!boxed)
    return E_INVALIDARG;
  KELUnicodeString text(KELAfrNumberText::FromInt(boxed->GetValue()));
  if (AsksOnlyNewText(status)) {
    status = text;
    return S_OK;
  }
  WriteText(text);
  RecordValueText(text);
  return S_OK;
}

HRESULT KELCAfrStringControl::ChangeText(KELBaseUnknown *value, KELUnicodeString &status) {
  auto *boxed = dynamic_cast<KELBoxingOfKELUnicodeString *>(value);
  if (!boxed)
    return E_INVALIDARG;
  const KELUnicodeString &text = boxed->GetValue();
  // The value text follows the field even when only the stored text is asked for.
  RecordValueText(text);
  KELUnicodeString stored = text;
  // Turns a display text back into its allowed value, the reverse of ReadText: Beta is stored as
  // b. A text that is not in the list is stored as typed.
  if (!_allowedValues.IsEmpty() && _allowedValues.Size() == _valueTexts.Size())
    if (int at = _valueTexts.Locate(text))
      stored = _allowedValues[at];
  if (AsksOnlyNewText(status)) {
    status = stored;
    return S_OK;
  }
  // Left as the expanded default, the text is stored with its references.
  WriteText(Expanded(_defaultText) == text ? _defaultText : stored);
  return S_OK;
}
