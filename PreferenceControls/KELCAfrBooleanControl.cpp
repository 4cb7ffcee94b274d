//===- KELCAfrBooleanControl.cpp - The control of a boolean setting -------===//
#include "KELCAfrBooleanControl.h"

#include "KELAfrCheckBoxFields.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrNumberText.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"
#include "KELXMLDOMNamedNodeMap.h"

KEL_IMPLEMENT_CLASS(KELCAfrBooleanControl, KELCAfrPreferenceControl, "AfrPreferenceControls")

namespace {
bool IsElementNamed(const KELXMLDOMNode &node, const char *name) {
  return node.GetNodeType() == KELXMLDOMNodeType::Element && node.GetNodeName().ConvertToChar().IsEqualIgnoringCase(name);
}

/// The first "StorageType" attribute (ignoring case) whose value is "uint" or
/// "int" (ignoring case); empty without one.
KELUnicodeString ReadStorageType(const KELXMLDOMNode &node) {
  if (!node)
    return {};
  KELXMLDOMNamedNodeMap attributes = node.GetAttributes();
  for (int i = 0; i < attributes.GetLength(); ++i) {
    KELXMLDOMNode attribute = attributes.Item(i);
    if (!attribute.GetNodeName().ConvertToChar().IsEqualIgnoringCase("StorageType"))
      continue;
    KELString value = attribute.GetNodeValue().ConvertToChar();
    if (value.IsEqualIgnoringCase("uint") || value.IsEqualIgnoringCase("int"))
      return KELUnicodeString(value.ToLower());
  }
  return {};
}

bool IsTrueText(const KELString &text) { return text == "true" || text == "True" || text == "1"; }
} // namespace

KELCAfrBooleanControl::KELCAfrBooleanControl(const Arguments &arguments) : KELCAfrPreferenceControl(arguments) {
  _storageType = ReadStorageType(_metadataNode);
}

bool KELCAfrBooleanControl::StoresUnsigned() const { return _storageType == KELUnicodeString("uint"); }

void KELCAfrBooleanControl::ReadStored(int &value) const {
  if (StoresUnsigned()) {
    auto stored = static_cast<unsigned int>(value);
    if (ReadSettingValue(&stored))
      value = static_cast<int>(stored);
    return;
  }
  ReadSettingValue(&value);
}

KELString KELCAfrBooleanControl::MetadataDefault() const {
  KELString text;
  for (KELXMLDOMNode child = _metadataNode.GetFirstChild(); child; child = child.GetNextSibling()) {
    if (!IsElementNamed(child, "default"))
      continue;
    for (KELXMLDOMNode value = child.GetFirstChild(); value; value = value.GetNextSibling())
      if (IsElementNamed(value, "value"))
        text = value.GetFirstChild().GetNodeValue().ConvertToChar();
  }
  return text;
}

HRESULT KELCAfrBooleanControl::BuildControl() {
  if (!_controlForm)
    return S_OK;
  if (_metadataNode && _metadataNode.GetFirstChild()) {
    KELString defaultText = MetadataDefault();
    KELString name = _settingName.ConvertToChar();
    if (std::optional<KELUnicodeString> message = KELAfrMessageLookup::Find(GetResourceFile(), name + ".Default"))
      defaultText = message->ConvertToChar();
    int value = IsTrueText(defaultText) ? 1 : 0;
    if (KELSmartPtr<KELCAfrFormItem> formItem = CreateFormItem(name + "Element")) {
      _default = value;
      if (WantsRuntimeValues()) {
        KELUnicodeString runtime;
        GetInitValue(runtime);
        if (!runtime.IsEmpty())
          KELAfrNumberText::ReadInt(runtime.ConvertToChar(), value);
      }
      ReadStored(value);
      if (static_cast<unsigned int>(value) > 1)
        value = _default;
      AddIndentation(*formItem);
      _valueFieldName = KELAfrCheckBoxFields::Add(*formItem, name, value, _labelWidth, LabelClickSwitch());
      _valueText = KELUnicodeString(KELAfrNumberText::FromInt(value));
    }
  }
  ApplyHelpTexts();
  return S_OK;
}

HRESULT KELCAfrBooleanControl::SetValueText(const KELUnicodeString &text) {
  int value = 0;
  if (KELAfrNumberText::ReadInt(text.ConvertToChar(), value))
    SetFieldValue(KELSmartPtr<KELBoxingOfint>::Adopt(new KELBoxingOfint(value)).Get());
  _valueText = text;
  return S_OK;
}

HRESULT KELCAfrBooleanControl::LoadFromSetting() {
  ReadStored(_default);
  return SetValueText(KELUnicodeString(KELAfrNumberText::FromInt(_default)));
}

HRESULT KELCAfrBooleanControl::RefreshFromSetting() {
  if (_valueText.IsEmpty())
    return S_OK;
  int value = _default;
  KELAfrNumberText::ReadInt(_valueText.ConvertToChar(), value);
  ReadStored(value);
  KELUnicodeString text(KELAfrNumberText::FromInt(value));
  return text == _valueText ? S_OK : SetValueText(text);
}

HRESULT KELCAfrBooleanControl::OnValueChanged(const KELUnicodeString &, KELBaseUnknown *value, const KELString &,
                                              KELUnicodeString &status) {
  if (!_page)
    return S_OK;
  auto *boxed = dynamic_cast<KELBoxingOfint *>(value);
  if (!boxed)
    return E_INVALIDARG;
  int checked = boxed->GetValue();
  KELUnicodeString text(KELAfrNumberText::FromInt(checked));
  if (status == KELUnicodeString("OnlyUnboxNew")) {
    status = text;
    return S_OK;
  }
  CompleteRepositories();
  if (StoresUnsigned()) {
    auto stored = static_cast<unsigned int>(checked);
    WriteSettingValue(&stored);
  } else {
    WriteSettingValue(&checked);
  }
  _valueText = text;
  return S_OK;
}
