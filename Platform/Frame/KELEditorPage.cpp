//===- KELEditorPage.cpp - The page an older editor builds into -----------===//
#include "KELEditorPage.h"

// Keeps the requested size of a page apart from its measured size, so that a side given as
// negative can follow the content at every Refresh.
KEL_IMPLEMENT_CLASS(KELEditorPage, KELVidWidget, "System")

KELEditorPage::KELEditorPage(KELVidWidget *parent, const KELString &name) : KELVidWidget(name) {
  if (parent)
    parent->AddChild(this);
}

void KELEditorPage::SetRectDimensions(float x, float y, float width, float height, int flags) {
  _x = x;
  _y = y;
  _requestedWidth = width;
  _requestedHeight = height;
  _flags = flags;
  // A negative width leaves the last measured one in place until Refresh. With a request of 300 x
  // -1 and content 120 high, Refresh gives 300 x 120.
  if (width >= 0)
    _width = width;
  if (height >= 0)
    _height = height;
}

void KELEditorPage::Refresh(int flags) {
  _flags = flags;
  UpdateLayouts();
  const KELVidDimension content = GetPreferredSize();
  if (_requestedWidth < 0)
    _width = static_cast<float>(content.width);
  if (_requestedHeight < 0)
    _height = static_cast<float>(content.height);
}

void KELEditorPage::GetRectDimensions(float *rect) const {
  if (!rect)
    return;
  rect[0] = _width;
  rect[1] = _height;
  rect[2] = _x;
  rect[3] = _y;
}
