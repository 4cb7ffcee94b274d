//===- KELCAfrBooleanControl.cpp - The control of a boolean setting -------===//
#include "KELCAfrBooleanControl.h"

#include "KELAfrMessageLookup.h"
#include "KELAfrMetadataNames.h"
#include "KELAfrNumberText.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"
#include "KELXMLDOMNamedNodeMap.h"

// Carries an on/off setting between its repository, a check box and a recorded text of "0" or "1".
// The constructor settles whether the setting is int or unsigned, and later reads and writes
// follow that choice. BuildControl works out the default and the first value; LoadFromSetting and
// RefreshFromSetting then bring the box in line with the setting through SetValueText, while
// OnValueChanged carries a user's change the other way.
KEL_IMPLEMENT_CLASS(KELCAfrBooleanControl, KELCAfrPreferenceControl, "AfrPreferenceControls")

namespace {
/// The first "StorageType" attribute (ignoring case) whose value is "uint" or
/// "int" (ignoring case); empty without one.
KELUnicodeString ReadStorageType(const KELXMLDOMNode &node) {
  if (!node)
    return {};
  KELXMLDOMNamedNodeMap attributes = node.GetAttributes();
  for (int i = 0; i < attributes.GetLength(); ++i) {
    KELXMLDOMNode attribute = attributes.Item(i);
    if (!KELAfrMetadataNames::IsNamed(attribute, "StorageType"))
      continue;
    KELString value = attribute.GetNodeValue().ConvertToChar();
    // An attribute with another value does not end the search. The result is in lower case because
    // StoresUnsigned compares it exactly with "uint".
    if (value.IsEqualIgnoringCase("uint") || value.IsEqualIgnoringCase("int"))
      return KELUnicodeString(value.ToLower());
  }
  return {};
}

bool IsTrueText(const KELString &text) { return text == "true" || text == "True" || text == "1"; }
} // namespace

KELCAfrBooleanControl::KELCAfrBooleanControl(const Arguments &arguments) : KELCAfrPreferenceControl(arguments) {
  SetStorageType(ReadStorageType(MetadataNode()));
}

bool KELCAfrBooleanControl::StoresUnsigned() const { return GetStorageType() == KELUnicodeString("uint"); }

void KELCAfrBooleanControl::ReadStored(int &value) const {
  if (StoresUnsigned()) {
    // ReadSettingValue gets a bare pointer, so the variable must have the type the setting is
    // stored in.
    auto stored = static_cast<unsigned int>(value);
    if (ReadSettingValue(&stored))
      value = static_cast<int>(stored);
    return;
  }
  ReadSettingValue(&value);
}

KELString KELCAfrBooleanControl::MetadataDefault() const {
  KELListValKELUnicodeString defaults = ReadMetadataValues().defaults;
  // The list is indexed from 1, so Size() is the index of its last entry.
  return defaults.IsEmpty() ? KELString() : defaults[defaults.Size()].ConvertToChar();
}

HRESULT KELCAfrBooleanControl::BuildControl() {
  if (!ControlForm())
    return S_OK;
  // Without metadata content no check box is made, and just the help texts are applied.
  if (MetadataNode() && MetadataNode().GetFirstChild()) {
    KELString defaultText = MetadataDefault();
    // A message that is found replaces the metadata default even when its text is empty, which
    // then counts as false.
    KELString name = Name();
    if (std::optional<KELUnicodeString> message = KELAfrMessageLookup::Find(GetResourceFile(), name + ".Default"))
      defaultText = message->ConvertToChar();
    int value = IsTrueText(defaultText) ? 1 : 0;
    if (KELSmartPtr<KELCAfrFormItem> formItem = CreateFormItem(name + "Element")) {
      // Kept before the runtime and stored values are read over `value`, since the range check
      // below and LoadFromSetting fall back on it.
      _default = value;
      if (KELUnicodeString runtime = RuntimeValue(); !runtime.IsEmpty())
        KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value);
      ReadStored(value);
      // The cast lets one comparison catch both sides: 2 is above 1, and -1 becomes the largest
      // unsigned number, so either shows the default.
      if (static_cast<unsigned int>(value) > 1)
        value = _default;
      AddCheckBoxField(*formItem, value);
      RecordValueText(KELUnicodeString(KELAfrNumberText::FromInt(value)));
    }
  }
  ApplyHelpTexts();
  return S_OK;
}

HRESULT KELCAfrBooleanControl::SetValueText(const KELUnicodeString &text) {
  int value = 0;
  // A text that does not start with an integer leaves the box as it is but is still recorded
  // below.
  if (KELAfrNumberText::ReadInt(text.ConvertToChar(), value))
    SetFieldValue(KELSmartPtr<KELBoxingOfint>::Adopt(new KELBoxingOfint(value)).Get());
  RecordValueText(text);
  return S_OK;
}

HRESULT KELCAfrBooleanControl::LoadFromSetting() {
  // A setting that holds nothing any more (after a reset) shows the default.
  int value = _default;
  ReadStored(value);
  return SetValueText(KELUnicodeString(KELAfrNumberText::FromInt(value)));
}

HRESULT KELCAfrBooleanControl::RefreshFromSetting() {
  // An empty text means that no value has been shown yet.
  if (ValueText().IsEmpty())
    return S_OK;
  // Starts from the value on show, so a setting that yields nothing does not put the box back to
  // its default.
  int value = _default;
  KELAfrNumberText::ReadInt(ValueText().ConvertToChar(), value);
  ReadStored(value);
  KELUnicodeString text(KELAfrNumberText::FromInt(value));
  // The field is touched only when the text differs, for example "0" on show and 1 in the setting.
  return text == ValueText() ? S_OK : SetValueText(text);
}

HRESULT KELCAfrBooleanControl::OnValueChanged(const KELUnicodeString &, KELBaseUnknown *value, const KELString &,
                                              KELUnicodeString &status) {
  // Comes before the text query, so without a page `status` is left unchanged even when only the
  // text was asked for.
  if (!Page())
    return S_OK;
  auto *boxed = dynamic_cast<KELBoxingOfint *>(value);
  if (!boxed)
    return E_INVALIDARG;
  int checked = boxed->GetValue();
  KELUnicodeString text(KELAfrNumberText::FromInt(checked));
  // The query is answered before anything is written, so asking for the text changes neither the
  // setting nor the recorded text.
  if (AsksOnlyNewText(status)) {
    status = text;
    return S_OK;
  }
  CompleteRepositories();
  // Written through a variable of the setting's own type, matching ReadStored.
  if (StoresUnsigned()) {
    auto stored = static_cast<unsigned int>(checked);
    WriteSettingValue(&stored);
  } else {
    WriteSettingValue(&checked);
  }
  RecordValueText(text);
  return S_OK;
}
