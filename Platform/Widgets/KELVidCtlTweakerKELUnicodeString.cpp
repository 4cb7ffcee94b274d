//===- KELVidCtlTweakerKELUnicodeString.cpp - Text field tweakers ---------===//
#include "KELVidCtlTweakerKELUnicodeString.h"

#include <nlohmann/json.hpp>

// Holds free text whose rules come from a set of trait bits, copied from the kind at construction
// and changeable later. The traits decide which values NormalizeValue refuses, whether a click or
// an edit is accepted, and whether the snapshot shows the text or just its length.
const KELMetaObject *KELVidCtlTweakerKELUnicodeString::ClassMetaObject() {
  static const KELMetaObject meta("KELVidCtlTweakerKELUnicodeString", KELVidCtlTweaker::ClassMetaObject(),
                                  "VisualizationBase");
  return &meta;
}

const KELMetaObject *KELVidCtlTweakerKELUnicodeString::GetMetaObject() const {
  return KindMetaObjectOr(ClassMetaObject());
}

KELVidCtlTweakerKELUnicodeString::KELVidCtlTweakerKELUnicodeString(KELString name, const KELVidTweakerKind *kind)
    : KELVidCtlTweaker(std::move(name), kind) {
  if (kind) {
    _traits = kind->textTraits;
    // Only the pointer is kept, so the kind's chooser text must outlive the tweaker.
    _chooser = kind->chooser;
  }
}

void KELVidCtlTweakerKELUnicodeString::SetTrait(KELVidTweakerKind::TextTrait trait, bool on) {
  // The stored value is not checked again: turning ChoicesOnly on keeps a value that is not in the
  // list.
  _traits = on ? (_traits | trait) : (_traits & ~trait);
}

HRESULT KELVidCtlTweakerKELUnicodeString::NormalizeValue(KELUnicodeString &value) const {
  // With an empty choice list the check is skipped, since otherwise no value could be accepted.
  if (HasTrait(KELVidTweakerKind::ChoicesOnly) && !GetChoices().IsEmpty() && !GetChoices().Locate(value))
    return E_INVALIDARG;
  if (!HasTrait(KELVidTweakerKind::MultiLine) && value.ConvertToUTF8().find('\n') != std::string::npos)
    return E_INVALIDARG;
  return S_OK;
}

HRESULT KELVidCtlTweakerKELUnicodeString::OnUserInput(const KELString &eventId, const KELUnicodeString &value) {
  if (eventId == ClickEvent) {
    if (!HasTrait(KELVidTweakerKind::Button))
      return S_FALSE;
    DispatchCallbacks(ClickEvent, GetValueText());
    // The value is read again after the callbacks, so text they have just set is what gets
    // reported here.
    OnValueChanged(GetValueText());
    return S_OK;
  }
  // Only edits are refused. Clicks were handled above, so the button of a read-only tweaker still
  // works.
  if (eventId == ValueChangedEvent && HasTrait(KELVidTweakerKind::ReadOnly))
    return E_ACCESSDENIED;
  return KELVidCtlTweaker::OnUserInput(eventId, value);
}

void KELVidCtlTweakerKELUnicodeString::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtlTweaker::WriteOwnSnapshot(out);
  out["multiLine"] = HasTrait(KELVidTweakerKind::MultiLine);
  out["readOnly"] = HasTrait(KELVidTweakerKind::ReadOnly);
  out["button"] = HasTrait(KELVidTweakerKind::Button);
  out["chooser"] = _chooser;
}

void KELVidCtlTweakerKELUnicodeString::WriteValueSnapshot(nlohmann::json &out) const {
  // A masked value must not reach the base class's writer. Its length is given instead, so "abc"
  // appears as valueLength 3.
  if (!HasTrait(KELVidTweakerKind::Masked)) {
    KELVidCtlTweaker::WriteValueSnapshot(out);
    return;
  }
  out["masked"] = true;
  out["value"] = "";
  out["valueLength"] = GetValueText().GetLengthInChar();
}
