//===- KELVizViewer.cpp - The visualisation side of a viewer --------------===//
#include "KELVizViewer.h"

// Keeps a viewer's surface size and notes each resize in a black box that it creates for itself.
KEL_IMPLEMENT_CLASS(KELVizViewer, KELBaseUnknown, "System")

KELVizViewer::KELVizViewer(int width, int height)
    : _width(width), _height(height), _blackBox(KELSmartPtr<KELVizBlackBox>::Adopt(new KELVizBlackBox())) {}

void KELVizViewer::Resize(int width, int height) {
  _width = width;
  _height = height;
  // Resize(640, 480) leaves the entry "Resize 640 480".
  _blackBox->Record(KELString::Format("Resize %d %d", width, height));
}
