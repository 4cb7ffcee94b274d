//===- KELVidLayFlow.cpp - A layout that fills rows -----------------------===//
#include "KELVidLayFlow.h"

#include <algorithm>

// Runs one placement pass for both measuring and arranging: GetContentSize calls Place without
// moving anything, while Arrange lets it set positions and sizes.
KEL_IMPLEMENT_CLASS(KELVidLayFlow, KELVidLay, "VisualizationBase")

KELVidDimension KELVidLayFlow::Place(int availableWidth, bool move) const {
  int x = 0, y = 0, rowHeight = 0, usedWidth = 0;
  for (const auto &child : GetChildren()) {
    if (!child->IsVisible())
      continue;
    KELVidDimension size = child->GetPreferredSize();
    // With width 100 and spacing 4, children 60 and 40 wide wrap, since 64 + 40 exceeds 100.
    // Requiring x > 0 keeps an oversized first child from leaving an empty row above it.
    if (x > 0 && availableWidth > 0 && x + size.width > availableWidth) {
      y += rowHeight + GetSpacing();
      x = 0;
      rowHeight = 0;
    }
    if (move) {
      child->SetPosition({x, y});
      child->SetArrangedSize(size);
    }
    usedWidth = std::max(usedWidth, x + size.width);
    rowHeight = std::max(rowHeight, size.height);
    x += size.width + GetSpacing();
  }
  return {usedWidth, rowHeight > 0 ? y + rowHeight : y};
}

KELVidDimension KELVidLayFlow::GetContentSize() const { return Place(GetDimension().width, false); }

void KELVidLayFlow::Arrange() {
  int available = GetAvailableSize().width;
  KELVidDimension used = Place(available, true);
  // A known width is taken whole, even when the rows use less.
  SetArrangedSize({available > 0 ? available : used.width, used.height});
}
