//===- KELVizViewer.h - The visualisation side of a viewer ------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"
#include "KELVizBlackBox.h"

/// The visualisation side of a viewer: its drawing surface size and its
/// black box. A KELViewer owns one.
class KELVizViewer : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELVizViewer)
public:
  KELVizViewer(int width, int height);

  int GetWidth() const { return _width; }
  int GetHeight() const { return _height; }
  void Resize(int width, int height);
  KELVizBlackBox *GetBlackBox() const { return _blackBox.Get(); }

protected:
  ~KELVizViewer() override = default;

private:
  int _width;
  int _height;
  KELSmartPtr<KELVizBlackBox> _blackBox;
};
