//===- KELVidGPLabel.cpp - A text label with highlights -------------------===//
#include "KELVidGPLabel.h"

#include "KELVidTextUtilities.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

// Stores highlight runs as they are requested and fits them to the text twice: SetHighlight cuts a
// run when it is added, and GetHighlights cuts it again on reading, because the text may have
// changed since. Snapshots use the cut runs.
KEL_IMPLEMENT_CLASS(KELVidGPLabel, KELVidWidget, "VisualizationBase")

HRESULT KELVidGPLabel::SetHighlight(int start, int length) {
  int textLength = GetText().GetLengthInChar();
  if (start < 0 || start >= textLength || length <= 0)
    return E_INVALIDARG;
  // With 10 characters, start 7 and length 20 become length 3. Subtracting also avoids overflow in
  // start + length.
  KELVidHighlight run{start, std::min(length, textLength - start)};
  if (std::find(_highlights.begin(), _highlights.end(), run) == _highlights.end())
    _highlights.push_back(run);
  return S_OK;
}

std::vector<KELVidHighlight> KELVidGPLabel::GetHighlights() const {
  int textLength = GetText().GetLengthInChar();
  std::vector<KELVidHighlight> runs;
  // Stored runs stay untouched, so setting a longer text again brings hidden ones back.
  for (const auto &run : _highlights)
    if (run.start < textLength)
      runs.push_back({run.start, std::min(run.length, textLength - run.start)});
  return runs;
}

KELVidDimension KELVidGPLabel::GetContentSize() const {
  KELMathPoint2Df size = KELVidTextUtilities::GetDefaultStringSize(GetText());
  return {static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y))};
}

void KELVidGPLabel::WriteOwnSnapshot(nlohmann::json &out) const {
  nlohmann::json runs = nlohmann::json::array();
  for (const auto &run : GetHighlights())
    runs.push_back({{"start", run.start}, {"length", run.length}});
  out["highlights"] = std::move(runs);
}
