//===- KELVidCtlTweakerChoice.cpp - Graphic choice tweakers ---------------===//
#include "KELVidCtlTweakerChoice.h"

#include <nlohmann/json.hpp>

#include <charconv>

// Keeps a choice as the decimal text of an index from 0, so the stored value text is the only
// state and the index is parsed again at each request. ReadIndex does the parsing both for
// NormalizeValue, which refuses bad input, and for GetChoiceIndex, which falls back to 0.
// OnValueChanged may shift the reported number by one, but the stored text keeps counting from 0.
const KELMetaObject *KELVidCtlTweakerChoice::ClassMetaObject() {
  static const KELMetaObject meta("KELVidCtlTweakerChoice", KELVidCtlTweaker::ClassMetaObject(), "VisualizationBase");
  return &meta;
}

const KELMetaObject *KELVidCtlTweakerChoice::GetMetaObject() const { return KindMetaObjectOr(ClassMetaObject()); }

namespace {
bool ReadIndex(const KELUnicodeString &text, int &index) {
  std::string digits = text.Stripped().ConvertToUTF8();
  // Parsing stops at the first non-digit, so the end check is what refuses "3x". The index may
  // already hold 3 by then, so callers must test the result before using it.
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}
} // namespace

KELVidCtlTweakerChoice::KELVidCtlTweakerChoice(KELString name, const KELVidTweakerKind *kind)
    : KELVidCtlTweaker(std::move(name), kind) {
  StoreValue("0");
}

int KELVidCtlTweakerChoice::GetChoiceCount() const {
  if (GetKind() && GetKind()->choiceCount > 0)
    return GetKind()->choiceCount;
  return GetChoices().Size();
}

int KELVidCtlTweakerChoice::GetChoiceIndex() const {
  int index = 0;
  return ReadIndex(GetValueText(), index) ? index : 0;
}

HRESULT KELVidCtlTweakerChoice::NormalizeValue(KELUnicodeString &value) const {
  int index = -1;
  int count = GetChoiceCount();
  if (!ReadIndex(value, index) || index < 0 || (count > 0 && index >= count))
    return E_INVALIDARG;
  // Rewriting the number gives equal choices equal text: "007" is stored as "7".
  value = KELUnicodeString::Format("%d", index);
  return S_OK;
}

void KELVidCtlTweakerChoice::OnValueChanged(const KELUnicodeString &newValue) {
  // The position comes from the stored value, not from newValue, so the value must be stored
  // before this runs. A stored "2" is reported as "3".
  if (GetKind() && GetKind()->reportsFromOne)
    KELVidCtlTweaker::OnValueChanged(KELUnicodeString::Format("%d", GetChoiceIndex() + 1));
  else
    KELVidCtlTweaker::OnValueChanged(newValue);
}

void KELVidCtlTweakerChoice::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtlTweaker::WriteOwnSnapshot(out);
  out["choiceCount"] = GetChoiceCount();
  out["choiceIndex"] = GetChoiceIndex();
}
