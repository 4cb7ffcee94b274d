//===- KELAfrGraphicChoice.cpp - Line types, symbols, cursors ... ---------===//
#include "KELAfrGraphicChoice.h"

namespace {
// The size for the line kinds and symbols; cursors, arrows and centre marks use the next one.
constexpr KELMathPoint2Df kLineSize{100, 21};
constexpr KELMathPoint2Df kMarkSize{100, 22};

// The line thickness chooser of the second kind reports positions from 1, so
// what it reports is stored as it comes.
const KELAfrGraphicChoice kChoices[] = {
    {"LineType", "63", 1, 63, 1, 1, "LineType_", "KELAfrCtlTweakerLineType63", kLineSize, true},
    {"LineType", "8", 1, 8, 1, 1, "LineType_", "KELAfrCtlTweakerLineType8", kLineSize, true},
    {"LineType", nullptr, 1, 7, 1, 1, "LineType_", "KELAfrCtlTweakerLineType", kLineSize, true},
    {"LineThickness", nullptr, 1, 55, 1, 1, "LineThickness_", "KELAfrCtlTweakerLineThickness", kLineSize, false},
    {"LineThicknessV2", nullptr, 1, 55, 1, 0, "LineThickness_", "KELAfrCtlTweakerLineThicknessV2", kLineSize, true},
    {"SymbolType", nullptr, 1, 9, 1, 1, "SymbolType_", "KELAfrCtlTweakerSymbolType", kLineSize, false},
    {"CursorType", nullptr, 0, 9, 0, 0, "CursorType_", "KELAfrCtlTweakerCursor", kMarkSize, false},
    {"ArrowType", nullptr, 0, 3, 0, 0, "ArrowType_", "KELAfrCtlTweakerArrowType", kMarkSize, false},
    {"CentreType", nullptr, 0, 3, 0, 0, "CentreType_", "KELAfrCtlTweakerCentreType", kMarkSize, false},
};
} // namespace

// The first fitting row wins, so the "63" and "8" rows of "LineType" must stand before the one
// without a variant, which fits any text. Variant "8" gives the range 1 to 8, while an empty or
// unknown variant gives 1 to 7. The answer points into a static table, so a control may keep it
// without owning it.
const KELAfrGraphicChoice *KELAfrGraphicChoice::Find(const KELString &representationType, const KELString &variant) {
  for (const KELAfrGraphicChoice &choice : kChoices)
    if (representationType == choice.representationType && (!choice.variant || variant == choice.variant))
      return &choice;
  // BuildGraphic adds no field on null.
  return nullptr;
}
