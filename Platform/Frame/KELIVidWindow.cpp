//===- KELIVidWindow.cpp - The window interface of the visualisation ------===//
#include "KELIVidWindow.h"

#include "KELViewer.h"

// Supplies the interface's two ready-made lookups; a missing extension ID gives an empty type name
// and a null viewer gives null.
KELString KELIVidWindow::GetType() const {
  const KELVizBaseCodeExtensionID *id = GetExtensionID();
  return id ? id->GetTypeName() : KELString();
}

KELVizViewer *KELIVidWindow::GetVizViewer(KELViewer *viewer) { return viewer ? viewer->GetVizViewer() : nullptr; }
