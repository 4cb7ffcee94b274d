//===- KELVidCtlTweakerFlag.cpp - On/off field tweakers -------------------===//
#include "KELVidCtlTweakerFlag.h"

// Keeps an on/off state as the exact text "0" or "1" and refuses any other text. A click becomes a
// user change to "1", while other events go to the base class.
const KELMetaObject *KELVidCtlTweakerFlag::ClassMetaObject() {
  static const KELMetaObject meta("KELVidCtlTweakerFlag", KELVidCtlTweaker::ClassMetaObject(), "VisualizationBase");
  return &meta;
}

const KELMetaObject *KELVidCtlTweakerFlag::GetMetaObject() const { return KindMetaObjectOr(ClassMetaObject()); }

KELVidCtlTweakerFlag::KELVidCtlTweakerFlag(KELString name, const KELVidTweakerKind *kind)
    : KELVidCtlTweaker(std::move(name), kind) {
  StoreValue("0");
}

HRESULT KELVidCtlTweakerFlag::NormalizeValue(KELUnicodeString &value) const {
  KELUnicodeString stripped = value.Stripped();
  if (stripped != KELUnicodeString("0") && stripped != KELUnicodeString("1"))
    return E_INVALIDARG;
  // The stripped text is stored because IsOn compares the whole text with "1"; " 1" kept as typed
  // would read as off.
  value = stripped;
  return S_OK;
}

HRESULT KELVidCtlTweakerFlag::OnUserInput(const KELString &eventId, const KELUnicodeString &value) {
  if (eventId == ClickEvent)
    return ChangeByUser("1");
  return KELVidCtlTweaker::OnUserInput(eventId, value);
}
