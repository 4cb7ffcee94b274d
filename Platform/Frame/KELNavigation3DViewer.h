//===- KELNavigation3DViewer.h - A viewer with 3D navigation ----*- C++ -*-===//
#pragma once

#include "KELViewer.h"

/// Style bits of a 3D navigation viewer.
enum KELNavigation3DStyle : int {
  KELNavigation3DWithCompass = 0x40000, ///< shows the orientation compass
  KELNavigation3DWithBorder = 0x80000,  ///< draws a border around the view
};

/// A viewer in which the user rotates, pans and zooms a 3D scene.
class KELNavigation3DViewer : public KELViewer {
  KEL_DECLARE_CLASS(KELNavigation3DViewer)
public:
  /// A viewer of `width` x `height` pixels with the style bits `style`;
  /// `hidden` non-zero creates it hidden.
  KELNavigation3DViewer(KELCommand *parent, const KELString &name, int style, int width, int height, int hidden);

  int GetStyle() const { return _style; }
  bool HasStyle(int bits) const { return (_style & bits) == bits; }
  bool IsVisible() const { return _visible; }
  void SetVisible(bool visible) { _visible = visible; }

protected:
  ~KELNavigation3DViewer() override = default;

private:
  int _style;
  bool _visible;
};
