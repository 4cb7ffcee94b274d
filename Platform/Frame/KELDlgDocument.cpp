//===- KELDlgDocument.cpp - A top-level document window -------------------===//
#include "KELDlgDocument.h"

#include "KELIVidWindow.h"
#include "KELInteractiveApplication.h"
#include "KELVizBaseCodeExtensionID.h"

// Keeps the grid cells of a document window and creates its window extension by name on demand.
// The application is passed to KELCommand as the father, which does not own the document, whereas
// the cells do own their contents.
KEL_IMPLEMENT_CLASS(KELDlgDocument, KELCommand, "System")

KELDlgDocument::KELDlgDocument(KELInteractiveApplication *application, const KELString &name, int style)
    : KELCommand(application, name), _style(style) {}

// The cells go before the command base, so their commands still find their father whole.
KELDlgDocument::~KELDlgDocument() = default;

HRESULT KELDlgDocument::Attach(KELCommand *content, int row, int column, int columnSpan, int rowSpan,
                               int justification) {
  if (!content || row < 0 || column < 0 || columnSpan < 1 || rowSpan < 1)
    return E_INVALIDARG;
  // The smart pointer adds a reference of its own, so the caller keeps the one it has.
  _cells.push_back(Cell{KELSmartPtr<KELCommand>(content), row, column, columnSpan, rowSpan, justification});
  return S_OK;
}

KELSmartPtr<KELIVidWindow> KELDlgDocument::GetVidWindow() const {
  const KELVizBaseCodeExtensionID *id =
      KELVizBaseCodeExtensionID::Find(_vidWindowManager, KELIVidWindow::InterfaceName);
  if (!id)
    return {};
  KELSmartPtr<KELVizBaseCodeExtension> extension = id->CreateExtension();
  // An extension of another type casts to null; otherwise the result takes its own reference
  // before `extension` drops the first.
  return KELSmartPtr<KELIVidWindow>(dynamic_cast<KELIVidWindow *>(extension.Get()));
}

KELViewer *KELDlgDocument::GetViewer() { return nullptr; }
