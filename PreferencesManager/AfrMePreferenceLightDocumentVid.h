//===- AfrMePreferenceLightDocumentVid.h - The window extension of the light document -*- C++ -*-===//
#pragma once

#include "KELIVidWindow.h"

class KELVizBaseCodeExtensionID;

/// The window extension "AfrMePreferenceLightDocumentVid": how the
/// visualisation layer finds the viewer of the light document. It answers
/// for the first document of the process while that one lives, and null
/// before any document and after it went.
class AfrMePreferenceLightDocumentVid : public KELIVidWindow {
  KEL_DECLARE_CLASS(AfrMePreferenceLightDocumentVid)
public:
  const KELVizBaseCodeExtensionID *GetExtensionID() const override;
  KELVizViewer *GetVizViewer(KELVizBlackBox **blackBox) override;
  KELDlgDocument *GetDocument() override;
  using KELIVidWindow::GetVizViewer;
  KELVizBlackBox *GetBlackBox(KELDlgDocument *document) override;

  /// Makes the extension's registration record; it lives until the library
  /// is unloaded. Once.
  static void Register();

protected:
  ~AfrMePreferenceLightDocumentVid() override = default;
};
