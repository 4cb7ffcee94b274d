//===- AfrMePreferenceLightDocument.cpp - A small document window with one viewer -===//
#include "AfrMePreferenceLightDocument.h"

#include "KELApplicationFrame.h"
#include "KELFrmContext.h"
#include "KELNavigation3DViewer.h"

KEL_IMPLEMENT_CLASS(AfrMePreferenceLightDocument, KELDlgDocument, "AfrPreferences")

namespace {
constexpr const char *kContextName = "AfrMePreferenceLightDocument";
constexpr int kDocumentStyle = 1;
constexpr int kViewerStyle = 0xC0000;
constexpr int kViewerJustification = 30;

// The first document of the process; cleared when it goes, so that the
// window extension never reaches a document that is gone.
AfrMePreferenceLightDocument *&FirstDocument() {
  static AfrMePreferenceLightDocument *first = nullptr;
  return first;
}
} // namespace

AfrMePreferenceLightDocument::AfrMePreferenceLightDocument(KELInteractiveApplication *application)
    : KELDlgDocument(application, Title, kDocumentStyle) {
  if (!FirstDocument())
    FirstDocument() = this;
  SetTitle(Title);
  SetGridRowResizable(1);
  SetGridColumnResizable(6);
  Initialize();
}

AfrMePreferenceLightDocument::~AfrMePreferenceLightDocument() {
  _Viewer = nullptr;
  if (FirstDocument() == this)
    FirstDocument() = nullptr;
}

AfrMePreferenceLightDocument *AfrMePreferenceLightDocument::GetFirstDocument() { return FirstDocument(); }

KELViewer *AfrMePreferenceLightDocument::GetViewer() { return _Viewer; }

void AfrMePreferenceLightDocument::Initialize() {
  SetVidWindowManager(WindowExtension);
  CreateFrmContext();
  CreateViewer();
}

void AfrMePreferenceLightDocument::CreateFrmContext() {
  KELFrmContext *context = KELFrmContext::CreateCurrent();
  context->SetWorkbenchName(kContextName);
  context->SetWorkshopName(kContextName);
}

void AfrMePreferenceLightDocument::CreateViewer() {
  auto viewer = KELSmartPtr<KELNavigation3DViewer>::Adopt(
      new KELNavigation3DViewer(this, kContextName, kViewerStyle, 1024, 768, 0));
  _Viewer = viewer.Get();
  _Viewer->SetFather(this);
  KELApplicationFrame::GetFrame()->SetSelectedViewer(_Viewer);
  KELApplicationFrame::GetFrame()->SetCurrentViewer(_Viewer);
  // The document's grid holds the viewer from now on.
  Attach(_Viewer, 1, 0, 7, 1, kViewerJustification);
}
