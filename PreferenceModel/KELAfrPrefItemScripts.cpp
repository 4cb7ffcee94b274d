//===- KELAfrPrefItemScripts.cpp - Item values computed and validated by scripts -===//
#include "KELAfrMessageLookup.h"
#include "KELAfrPrefItem.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrMePreferencesECMASUniverse.h"
#include "KELCAfrPreferenceControl.h"
#include "KELCAfrPreferencePage.h"
#include "KELMsg.h"
#include "KELMsgCatalog.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace {
constexpr const char *kInputValue = "InputValue";
constexpr const char *kWindowCatalog = "MePreferences";
// The change a control answers instead of a new value when it takes none.
const KELUnicodeString kIgnore("Ignore");

// The next reference name of `text` starting at `colon`: the text after the
// colon up to the next blank, trimmed; `next` is the blank's position or -1.
KELString ReferenceAfter(const KELString &text, int colon, int &next) {
  std::string rest = text.Str().substr(static_cast<std::size_t>(colon) + 1);
  std::size_t blank = rest.find(' ');
  next = blank == std::string::npos ? -1 : colon + 1 + static_cast<int>(blank);
  std::string name = rest.substr(0, blank);
  const char *spaces = " \t\r\n";
  std::size_t first = name.find_first_not_of(spaces);
  if (first == std::string::npos)
    return KELString();
  return KELString(name.substr(first, name.find_last_not_of(spaces) - first + 1));
}

struct FailureText {
  const char *key;
  const char *english;
};
// What a user is told of a failed script, with the English text for a
// catalog that lacks it: /p1 the item, /p2 the value, /p3 the line, /p4 the
// library.
constexpr FailureText kFailureTexts[] = {
    {"ScriptFailed", "The script that checks \"/p1\" failed: the value \"/p2\" was not kept."},
    {"ScriptFailedAtLine", "The script that checks \"/p1\" failed at line /p3 of /p4: the value \"/p2\" was not kept."},
    {"ScriptValueFailed", "The value of \"/p1\" could not be computed: its script failed."},
    {"ScriptValueFailedAtLine", "The value of \"/p1\" could not be computed: its script failed at line /p3 of /p4."},
};

KELUnicodeString FailureMessage(const std::string &key, const KELUnicodeString *params, int count) {
  for (const FailureText &text : kFailureTexts)
    if (key == text.key) {
      KELUnicodeString english;
      KELMsg(text.english).BuildMessage(english, params, count);
      return KELMsgCatalog::BuildDisplayText(kWindowCatalog, text.key, params, count, english);
    }
  return KELUnicodeString(std::string_view(key));
}
} // namespace

KELUnicodeString KELAfrPrefItem::CallScriptFunction(const KELListValKELUnicodeString &arguments,
                                                    const KELString &suffix) {
  KELCAfrMePreferencesECMASUniverse *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1);
  const KELString &resourceFile = GetResourceFile();
  if (!universe || resourceFile.IsEmpty())
    return KELUnicodeString();
  KELString functionKey = GetName() + "." + suffix;
  KELString libraryKey = GetName() + ".LibName";
  KELString function = KELAfrMessageLookup::GetResource(resourceFile, functionKey);
  KELString library = KELAfrMessageLookup::GetResource(resourceFile, libraryKey);
  _scriptLibrary = KELString();
  if (function.IsEmpty()) {
    KELCAfrMePreferencesECMASUniverse::Tell(KELString::Format(
        "Function name with key: \" %s \" OR Library name with key: \"%s \"not found in resource File: '%s'",
        functionKey.ConvertToChar(), libraryKey.ConvertToChar(), resourceFile.ConvertToChar()));
    return KELUnicodeString();
  }
  _scriptLibrary = library.IsEmpty() ? KELString("?") : library;
  universe->SetArgumentList(arguments);
  return universe->GetControlValueFromJS(library, resourceFile, function, KELUnicodeString());
}

KELListValKELUnicodeString KELAfrPrefItem::ParseInputValueArguments(const KELString &text) const {
  KELListValKELUnicodeString values;
  int reference = text.Search(kInputValue);
  if (reference < 0)
    return values;
  KELCAfrPreferencePage *page = FindPage();
  KELString rest = text.Str().substr(static_cast<std::size_t>(reference));
  int colon = rest.Search(":");
  while (colon >= 0) {
    int blank = -1;
    KELString name = ReferenceAfter(rest, colon, blank);
    if (KELAfrPrefItem *item = page ? KELCAfrPreferencePage::FindItemByName(page, KELUnicodeString(name)) : nullptr)
      values.Append(item->GetControl() ? item->GetControl()->GetValueText() : KELUnicodeString());
    if (blank < 0)
      break;
    rest = rest.Str().substr(static_cast<std::size_t>(blank));
    reference = rest.Search(kInputValue);
    if (reference < 0)
      break;
    rest = rest.Str().substr(static_cast<std::size_t>(reference));
    colon = rest.Search(":");
  }
  return values;
}

void KELAfrPrefItem::GetRuntimeValues(KELListValKELUnicodeString &values) const {
  KELCAfrMePreferencesECMASUniverse *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1);
  const KELString &resourceFile = GetResourceFile();
  if (!universe || resourceFile.IsEmpty())
    return;
  KELString functionKey = GetName() + (_controlType == "Combo" ? ".InitCombo" : ".Init");
  KELString function = KELAfrMessageLookup::GetResource(resourceFile, functionKey);
  KELString library = KELAfrMessageLookup::GetResource(resourceFile, GetName() + ".LibName");
  if (function.IsEmpty())
    return;
  KELListValKELUnicodeString found =
      universe->GetControlValuesFromJS(library, resourceFile, function, KELUnicodeString());
  if (!found.IsEmpty())
    values = found;
}

void KELAfrPrefItem::SetControlValue(const KELUnicodeString &text) {
  KELString narrow = text.ConvertToChar();
  bool computed = narrow.Search(kInputValue) >= 0;
  // A value computed from other items is computed again whenever one of
  // them changes, and once the control is built.
  if (computed)
    _updateInputs = narrow;
  if (!_control)
    return;
  KELUnicodeString shown = text;
  if (computed) {
    shown = CallScriptFunction(ParseInputValueArguments(narrow), "OnUpdate");
    // The message bar tells the user (what the library writes on standard
    // error reaches it); the engine's own text went to the sink.
    if (std::optional<KELUnicodeString> failure = ScriptFailure("ScriptValueFailed", KELUnicodeString()))
      std::fprintf(stderr, "%s\n", failure->ConvertToUTF8().c_str());
  }
  if (_control->GetValueText() != shown)
    _control->SetValueText(shown);
}

void KELAfrPrefItem::OnValueChanged(KELBaseUnknown *source, const KELString &eventName) {
  if (_control && (!_hasUpdateValidation || _validating)) {
    KELUnicodeString status;
    _control->OnValueChanged(_settingName, source, eventName, status);
  } else if (_control && !ValidateChange(source, eventName)) {
    return; // the control took no new value: nothing changed, nothing is told
  }
  Announce("ControlValue");
  Announce("ValueChanged");
  UpdateDependentItems(FindPage());
}

void KELAfrPrefItem::UpdateDependentItems(KELAfrModelBase *container) {
  if (!container)
    return;
  for (const auto &child : container->GetChildren()) {
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get())) {
      if (item != this && !item->_updateInputs.IsEmpty() && item->_control)
        item->SetControlValue(KELUnicodeString(item->_updateInputs));
    } else {
      UpdateDependentItems(child.Get());
    }
  }
}

bool KELAfrPrefItem::ValidateChange(KELBaseUnknown *source, const KELString &eventName) {
  _validating = true;
  KELUnicodeString old = _control->GetValueText();
  KELUnicodeString status("OnlyUnboxNew");
  _control->OnValueChanged(_settingName, source, eventName, status);
  if (status == kIgnore) {
    _validating = false;
    return false;
  }
  KELListValKELUnicodeString arguments{old, status};
  KELString inputs = KELAfrMessageLookup::GetResource(GetResourceFile(), GetName() + ".InputForValidation");
  if (!inputs.IsEmpty())
    for (const KELUnicodeString &value : ParseInputValueArguments(inputs))
      arguments.Append(value);
  KELUnicodeString result = CallScriptFunction(arguments, "OnUpdateValidation");
  KELCAfrMePreferencesECMASUniverse *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(0);
  bool stopped = universe && !_scriptLibrary.IsEmpty() && !universe->GetLastMessage().IsEmpty();
  _refusal = KELUnicodeString();
  if (result == status) {
    KELUnicodeString written;
    _control->OnValueChanged(_settingName, source, eventName, written);
  } else if (result.IsEmpty()) {
    // An empty result refuses the value: the script said so, or it was
    // stopped at its limits, or its function is missing. The old value is
    // shown again, never an empty one.
    RefuseChange(status, old, stopped);
  } else {
    _control->SetValueText(status);
    if (_control->GetValueText() != result)
      _control->SetValueText(result);
    WriteCorrection(eventName);
  }
  _validating = false;
  return true;
}

void KELAfrPrefItem::RefuseChange(const KELUnicodeString &entered, const KELUnicodeString &old, bool stopped) {
  _control->SetValueText(entered);
  if (_control->GetValueText() != old)
    _control->SetValueText(old);
  // A masked value (a password) is never repeated in a message.
  const KELUnicodeString params[] = {IsMasked() ? KELUnicodeString("****") : entered};
  KELUnicodeString generic =
      stopped ? KELMsgCatalog::BuildMessage(kWindowCatalog, "ValidationStopped", params, 1,
                                            "The value \"" + params[0] + "\" could not be checked and was not kept.")
              : KELMsgCatalog::BuildMessage(kWindowCatalog, "ValueRefused", params, 1,
                                            "The value \"" + params[0] + "\" was not accepted.");
  // A script that failed (rather than one stopped at its limits) is told
  // with the item and the line, for the user to pass on.
  std::optional<KELUnicodeString> failure = stopped ? ScriptFailure("ScriptFailed", params[0]) : std::nullopt;
  if (failure)
    _refusal = *failure;
  else
    _refusal =
        stopped ? generic : KELMsgCatalog::BuildMessage(GetResourceFile(), GetName() + ".Refused", params, 1, generic);
  KELCAfrMePreferencesECMASUniverse::Tell(KELString::Format(
      "A value of '%s' was refused: %s", GetName().ConvertToChar(), _refusal.ConvertToUTF8().c_str()));
}

std::optional<KELUnicodeString> KELAfrPrefItem::ScriptFailure(const char *key, const KELUnicodeString &value) const {
  KELCAfrMePreferencesECMASUniverse *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(0);
  if (!universe || _scriptLibrary.IsEmpty() ||
      universe->GetLastEnding() != KELCAfrMePreferencesECMASUniverse::Ending::Failed)
    return std::nullopt;
  int line = universe->GetLastLine();
  KELUnicodeString title = CatalogTitleOr(GetTitle());
  const KELUnicodeString params[] = {title.IsEmpty() ? KELUnicodeString(GetName()) : title, value,
                                     KELUnicodeString::Format("%d", line), KELUnicodeString(_scriptLibrary)};
  return FailureMessage(std::string(key) + (line > 0 ? "AtLine" : ""), params, 4);
}

KELCAfrFormItem *KELAfrPrefItem::ValueFormItem() const {
  KELSmartPtr<KELICAfrComponent> formItem =
      _controlForm ? _controlForm->FindChild(_control->GetFormItemName()) : nullptr;
  return dynamic_cast<KELCAfrFormItem *>(formItem.Get());
}

KELCAfrFormItemField *KELAfrPrefItem::ValueField() const {
  KELCAfrFormItem *form = ValueFormItem();
  return form ? form->FindField(_control->GetValueFieldName()) : nullptr;
}

bool KELAfrPrefItem::IsMasked() const {
  KELCAfrFormItem *form = ValueFormItem();
  return form && form->IsMaskedField(_control->GetValueFieldName());
}

void KELAfrPrefItem::WriteCorrection(const KELString &eventName) {
  // The form reports a value set in its field as a change of its own; while
  // validating, that change is written directly.
  KELCAfrFormItemField *field = ValueField();
  if (!field || !field->GetValue())
    return;
  KELSmartPtr<KELBaseUnknown> value(field->GetValue());
  KELUnicodeString status;
  _control->OnValueChanged(_settingName, value.Get(), eventName, status);
}

void KELAfrPrefItem::WriteOwnSnapshot(nlohmann::json &out) const {
  // The item's own visibility, which a search that it does not match turns off.
  out["itemVisibility"] = _visibility;
  if (!_refusal.IsEmpty())
    out["refusal"] = _refusal.ConvertToUTF8();
}
