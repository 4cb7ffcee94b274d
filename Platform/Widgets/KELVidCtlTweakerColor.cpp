//===- KELVidCtlTweakerColor.cpp - Colour field tweakers ------------------===//
#include "KELVidCtlTweakerColor.h"

#include <nlohmann/json.hpp>

// Holds a colour as value text that KELVidRGBA reads and writes. NormalizeValue turns accepted
// input into the ToText form, and GetColor parses the stored text at each call. The no-colour flag
// is kept apart from the text, so setting it leaves the colour unchanged.
const KELMetaObject *KELVidCtlTweakerColor::ClassMetaObject() {
  static const KELMetaObject meta("KELVidCtlTweakerColor", KELVidCtlTweaker::ClassMetaObject(), "VisualizationBase");
  return &meta;
}

const KELMetaObject *KELVidCtlTweakerColor::GetMetaObject() const { return KindMetaObjectOr(ClassMetaObject()); }

KELVidCtlTweakerColor::KELVidCtlTweakerColor(KELString name, const KELVidTweakerKind *kind)
    : KELVidCtlTweaker(std::move(name), kind) {
  SetColor(KELVidRGBA());
}

KELVidRGBA KELVidCtlTweakerColor::GetColor() const {
  return KELVidRGBA::FromText(GetValueText().ConvertToUTF8()).value_or(KELVidRGBA());
}

HRESULT KELVidCtlTweakerColor::NormalizeValue(KELUnicodeString &value) const {
  auto color = KELVidRGBA::FromText(value.Stripped().ConvertToUTF8());
  if (!color)
    return E_INVALIDARG;
  // Writing the parsed colour back completes short input: "10 20 30" becomes "10 20 30 255".
  value = KELUnicodeString(color->ToText());
  return S_OK;
}

void KELVidCtlTweakerColor::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtlTweaker::WriteOwnSnapshot(out);
  KELVidRGBA color = GetColor();
  out["color"] = {{"red", color.red}, {"green", color.green}, {"blue", color.blue}, {"alpha", color.alpha}};
  // The colour above is written even in the no-colour state, so a reader must look at this flag
  // first.
  out["noColor"] = _noColor;
}
