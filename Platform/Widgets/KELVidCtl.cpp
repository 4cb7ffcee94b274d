//===- KELVidCtl.cpp - Base of the interactive controls -------------------===//
#include "KELVidCtl.h"

#include <nlohmann/json.hpp>

// Adds the style sheet name and the tool tip to a control's JSON snapshot, leaving out the key of
// an empty one.
KEL_IMPLEMENT_CLASS(KELVidCtl, KELVidWidget, "VisualizationBase")

void KELVidCtl::WriteOwnSnapshot(nlohmann::json &out) const {
  if (!_styleSheetName.IsEmpty())
    out["styleSheet"] = _styleSheetName.Str();
  if (!_toolTip.IsEmpty())
    out["toolTip"] = _toolTip.ConvertToUTF8();
}
