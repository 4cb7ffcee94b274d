//===- AfrMePreferenceLightDocumentVid.cpp - The window extension of the light document -===//
#include "AfrMePreferenceLightDocumentVid.h"

#include "AfrMePreferenceLightDocument.h"
#include "KELViewer.h"
#include "KELVizBaseCodeExtensionID.h"

#include <memory>

// Lets the visualisation layer reach the light document's viewer through a registered window
// extension. Register stores a record with a factory, and the extensions made by it keep no state:
// they look up the first document at each call.
KEL_IMPLEMENT_CLASS(AfrMePreferenceLightDocumentVid, KELBaseUnknown, "AfrPreferences")

namespace {
// Empty until Register fills it, so GetExtensionID gives null before then.
std::unique_ptr<KELVizBaseCodeExtensionID> &Registration() {
  static std::unique_ptr<KELVizBaseCodeExtensionID> record;
  return record;
}
} // namespace

void AfrMePreferenceLightDocumentVid::Register() {
  if (Registration())
    return;
  const char *name = AfrMePreferenceLightDocument::WindowExtension;
  Registration() = std::make_unique<KELVizBaseCodeExtensionID>(
      name, name, KELIVidWindow::InterfaceName, [](const KELVizBaseCodeExtensionID &) -> KELVizBaseCodeExtension * {
        return new AfrMePreferenceLightDocumentVid();
      });
}

const KELVizBaseCodeExtensionID *AfrMePreferenceLightDocumentVid::GetExtensionID() const {
  return Registration().get();
}

// Both answers come from one viewer, and both are null without it; a caller that needs no black
// box may pass null.
KELVizViewer *AfrMePreferenceLightDocumentVid::GetVizViewer(KELVizBlackBox **blackBox) {
  AfrMePreferenceLightDocument *document = AfrMePreferenceLightDocument::GetFirstDocument();
  KELViewer *viewer = document ? document->GetViewer() : nullptr;
  if (blackBox)
    *blackBox = viewer ? viewer->GetBlackBox() : nullptr;
  return viewer ? viewer->GetVizViewer() : nullptr;
}

KELDlgDocument *AfrMePreferenceLightDocumentVid::GetDocument() {
  return AfrMePreferenceLightDocument::GetFirstDocument();
}

// Answers for the document passed in, which need not be the first one.
KELVizBlackBox *AfrMePreferenceLightDocumentVid::GetBlackBox(KELDlgDocument *document) {
  KELViewer *viewer = document ? document->GetViewer() : nullptr;
  return viewer ? viewer->GetBlackBox() : nullptr;
}
