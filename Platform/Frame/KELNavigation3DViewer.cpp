//===- KELNavigation3DViewer.cpp - A viewer with 3D navigation ------------===//
#include "KELNavigation3DViewer.h"

// Hands parent, name and size to KELViewer and keeps style and visibility here; `hidden` 0 gives a
// visible viewer, any other value a hidden one.
KEL_IMPLEMENT_CLASS(KELNavigation3DViewer, KELViewer, "System")

KELNavigation3DViewer::KELNavigation3DViewer(KELCommand *parent, const KELString &name, int style, int width,
                                             int height, int hidden)
    : KELViewer(parent, name, width, height), _style(style), _visible(hidden == 0) {}
