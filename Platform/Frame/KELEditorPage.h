//===- KELEditorPage.h - The page an older editor builds into ---*- C++ -*-===//
#pragma once

#include "KELVidWidget.h"

/// The dialog page into which an older settings editor builds its widgets.
/// Its rectangle is set with SetRectDimensions; a width or height of -1
/// follows the content, measured at the next Refresh.
class KELEditorPage : public KELVidWidget {
  KEL_DECLARE_CLASS(KELEditorPage)
public:
  /// A page called `name`, added as a child of `parent` (when given).
  KELEditorPage(KELVidWidget *parent, const KELString &name);

  /// Places the page at (x, y) with `width` x `height`; -1 follows the
  /// content. `flags` is kept for the window host.
  void SetRectDimensions(float x, float y, float width, float height, int flags);
  /// Measures the sides that follow the content. `flags` is kept for the
  /// window host.
  void Refresh(int flags);
  /// Fills `rect` (four values) with width, height, x and y as measured by
  /// the last Refresh (a side never measured reads 0).
  void GetRectDimensions(float *rect) const;
  int GetFlags() const { return _flags; }

protected:
  ~KELEditorPage() override = default;

private:
  float _x = 0, _y = 0;
  float _requestedWidth = -1, _requestedHeight = -1;
  float _width = 0, _height = 0;
  int _flags = 0;
};
