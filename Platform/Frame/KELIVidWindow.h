//===- KELIVidWindow.h - The window interface of the visualisation -*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELVizBaseCodeExtension.h"
#include "KELVizBaseCodeExtensionID.h"

class KELDlgDocument;
class KELViewer;
class KELVizBlackBox;
class KELVizViewer;

/// The window interface of the visualisation layer: through it the layer
/// finds the document of a window, its visualisation viewer and the black
/// box that traces what the viewer draws. A module provides it as a code
/// extension registered under the interface name "KELIVidWindow".
class KELIVidWindow : public KELVizBaseCodeExtension {
public:
  static constexpr const char *InterfaceName = "KELIVidWindow";

  /// The visualisation viewer of the window's document, or null; when
  /// `blackBox` is given it receives that viewer's black box (or null).
  virtual KELVizViewer *GetVizViewer(KELVizBlackBox **blackBox) = 0;
  /// The document of the window, or null.
  virtual KELDlgDocument *GetDocument() = 0;
  /// The type name of the extension's registration.
  virtual KELString GetType() const;
  /// The visualisation viewer of `viewer`, or null.
  virtual KELVizViewer *GetVizViewer(KELViewer *viewer);
  /// The black box of the viewer of `document`, or null when there is no
  /// document or it has no viewer.
  virtual KELVizBlackBox *GetBlackBox(KELDlgDocument *document) = 0;

protected:
  ~KELIVidWindow() override = default;
};
