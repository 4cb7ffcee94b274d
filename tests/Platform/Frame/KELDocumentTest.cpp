//===- KELDocumentTest.cpp - Documents, viewers and window extensions -----===//
#include "KELApplicationFrame.h"
#include "KELDlgDocument.h"
#include "KELFrmContext.h"
#include "KELIVidWindow.h"
#include "KELInteractiveApplication.h"
#include "KELNavigation3DViewer.h"
#include "KELVizBaseCodeExtensionID.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
/// A document with one viewer, built the way a module's light document is.
class KELTestDocument : public KELDlgDocument {
public:
  // Points to the document that was built while no other was recorded. It holds no reference, so
  // the destructor has to clear it.
  static KELTestDocument *first;

  explicit KELTestDocument(KELInteractiveApplication *application) : KELDlgDocument(application, "Test Document", 1) {
    if (!first)
      first = this;
    SetTitle("Test Document");
    SetGridRowResizable(1);
    SetGridColumnResizable(6);
    // This name ties the document to the extension registered under it, and GetVidWindow needs it
    // to find a window.
    SetVidWindowManager("KELTestDocumentVid");
    // The new context becomes the frame's current one, which is where the test reads both names
    // back.
    KELFrmContext *context = KELFrmContext::CreateCurrent();
    context->SetWorkbenchName("TestDocument");
    context->SetWorkshopName("TestDocument");
    _viewer = new KELNavigation3DViewer(this, "TestDocument", 0xC0000, 1024, 768, 0);
    KELApplicationFrame::GetFrame()->SetSelectedViewer(_viewer);
    KELApplicationFrame::GetFrame()->SetCurrentViewer(_viewer);
    // The numbers are row 1, column 0, a span of 7 columns and 1 row, and justification 30. The
    // columns covered are 0 to 6, so the resizable column 6 is the last of them.
    Attach(_viewer, 1, 0, 7, 1, 30);
    // The order matters: released before Attach, the viewer would lose its only reference and be
    // destroyed. From here on _viewer is a plain pointer that relies on the grid.
    _viewer->Release(); // the grid holds it now
  }
  KELViewer *GetViewer() override { return _viewer; }

protected:
  // The viewer is not released here because the grid owns it. The static pointer is cleared only
  // by the document it names, so destroying a later document leaves the first in place.
  ~KELTestDocument() override {
    _viewer = nullptr;
    if (first == this)
      first = nullptr;
  }

private:
  KELNavigation3DViewer *_viewer = nullptr;
};
KELTestDocument *KELTestDocument::first = nullptr;

// The extension stores no document or viewer and looks them up on each call, so it can be created
// before the document and never returns a destroyed one.
class KELTestWindowExtension : public KELIVidWindow {
public:
  // The identifier is kept by reference, so the registration record must outlive the extensions
  // made from it.
  explicit KELTestWindowExtension(const KELVizBaseCodeExtensionID &id) : _id(id) {}
  const KELVizBaseCodeExtensionID *GetExtensionID() const override { return &_id; }
  using KELIVidWindow::GetVizViewer;
  // Overriding this form would hide the base's other overloads, such as the one taking a viewer,
  // were it not for the using-declaration above.
  KELVizViewer *GetVizViewer(KELVizBlackBox **blackBox) override {
    KELViewer *viewer = KELTestDocument::first ? KELTestDocument::first->GetViewer() : nullptr;
    // The output is written even when there is no viewer, so a caller never keeps a stale value.
    // Passing null means the caller does not want it.
    if (blackBox)
      *blackBox = viewer ? viewer->GetBlackBox() : nullptr;
    return viewer ? viewer->GetVizViewer() : nullptr;
  }
  KELDlgDocument *GetDocument() override { return KELTestDocument::first; }
  // This answers for the document passed in, not for the first one. Both a null document and a
  // document without a viewer give null.
  KELVizBlackBox *GetBlackBox(KELDlgDocument *document) override {
    KELViewer *viewer = document ? document->GetViewer() : nullptr;
    return viewer ? viewer->GetBlackBox() : nullptr;
  }

private:
  const KELVizBaseCodeExtensionID &_id;
};

// The registration lasts only as long as the returned record, so the caller has to keep the
// pointer. A discarded result would unregister the extension at once.
std::unique_ptr<KELVizBaseCodeExtensionID> RegisterTestExtension() {
  return std::make_unique<KELVizBaseCodeExtensionID>(
      "KELTestDocumentVid", "KELTestDocumentVid", KELIVidWindow::InterfaceName,
      [](const KELVizBaseCodeExtensionID &id) -> KELVizBaseCodeExtension * { return new KELTestWindowExtension(id); });
}

class KELDocumentTest : public ::testing::Test {
protected:
  void SetUp() override {
    _application = KELSmartPtr<KELInteractiveApplication>::Adopt(new KELInteractiveApplication("Host"));
    _record = RegisterTestExtension();
  }
  KELSmartPtr<KELInteractiveApplication> _application;
  std::unique_ptr<KELVizBaseCodeExtensionID> _record;
};

TEST_F(KELDocumentTest, ADocumentPlacesItsViewerAndTheFrameFollowsIt) {
  auto document = KELSmartPtr<KELTestDocument>::Adopt(new KELTestDocument(_application.Get()));
  EXPECT_EQ(document->GetFather(), _application.Get());
  EXPECT_EQ(document->GetTitle(), KELUnicodeString("Test Document"));
  EXPECT_TRUE(document->IsGridRowResizable(1));
  EXPECT_TRUE(document->IsGridColumnResizable(6));
  EXPECT_FALSE(document->IsGridColumnResizable(0));
  ASSERT_EQ(document->GetCells().size(), 1u);
  const KELDlgDocument::Cell &cell = document->GetCells()[0];
  EXPECT_EQ(cell.content.Get(), document->GetViewer());
  // The expected values are the arguments the constructor gave to Attach, in the same order.
  EXPECT_EQ((std::vector<int>{cell.row, cell.column, cell.columnSpan, cell.rowSpan, cell.justification}),
            (std::vector<int>{1, 0, 7, 1, 30}));
  EXPECT_EQ(cell.justification, KELDlgJustifyTop | KELDlgJustifyBottom | KELDlgJustifyLeft | KELDlgJustifyRight);

  auto *viewer = dynamic_cast<KELNavigation3DViewer *>(document->GetViewer());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->GetFather(), document.Get());
  EXPECT_TRUE(viewer->HasStyle(KELNavigation3DWithCompass | KELNavigation3DWithBorder));
  EXPECT_TRUE(viewer->IsVisible());
  EXPECT_EQ(viewer->GetVizViewer()->GetWidth(), 1024);
  EXPECT_EQ(viewer->GetVizViewer()->GetHeight(), 768);

  KELApplicationFrame *frame = KELApplicationFrame::GetFrame();
  EXPECT_EQ(frame->GetSelectedViewer(), viewer);
  EXPECT_EQ(frame->GetCurrentViewer(), viewer);
  ASSERT_NE(frame->GetCurrentFrmContext(), nullptr);
  EXPECT_EQ(frame->GetCurrentFrmContext()->GetWorkbenchName(), "TestDocument");
  EXPECT_EQ(frame->GetCurrentFrmContext()->GetWorkshopName(), "TestDocument");

  // Attach rejects null content, and on the next line a column span of 0.
  EXPECT_EQ(document->Attach(nullptr, 0, 0, 1, 1, 0), E_INVALIDARG);
  EXPECT_EQ(document->Attach(viewer, 0, 0, 0, 1, 0), E_INVALIDARG);

  // The frame's selected and current viewers do not keep the viewer alive. It goes with the grid
  // that held it, so viewer and cell must not be used after this line.
  document.Reset();
  EXPECT_EQ(frame->GetSelectedViewer(), nullptr) << "the viewer went with its document";
  EXPECT_EQ(frame->GetCurrentViewer(), nullptr);
}

TEST_F(KELDocumentTest, TheExtensionFollowsTheFirstDocumentAndItsViewer) {
  const KELVizBaseCodeExtensionID *id = KELVizBaseCodeExtensionID::Find("KELTestDocumentVid", "KELIVidWindow");
  ASSERT_EQ(id, _record.get());
  auto extension = id->CreateExtension();
  auto *window = dynamic_cast<KELIVidWindow *>(extension.Get());
  ASSERT_NE(window, nullptr);
  // This non-null marker is never dereferenced. It shows that the call overwrites the output with
  // null rather than leaving it untouched.
  KELVizBlackBox *blackBox = reinterpret_cast<KELVizBlackBox *>(0x1);
  EXPECT_EQ(window->GetVizViewer(&blackBox), nullptr) << "no document yet";
  EXPECT_EQ(blackBox, nullptr);
  EXPECT_EQ(window->GetDocument(), nullptr);
  EXPECT_EQ(window->GetType(), "KELTestDocumentVid");
  EXPECT_EQ(window->GetExtensionID(), _record.get());

  auto first = KELSmartPtr<KELTestDocument>::Adopt(new KELTestDocument(_application.Get()));
  // The static pointer is already taken when the second document is built, so the lookups without
  // a document argument keep answering with the first.
  auto second = KELSmartPtr<KELTestDocument>::Adopt(new KELTestDocument(_application.Get()));
  auto fromDocument = first->GetVidWindow();
  ASSERT_TRUE(fromDocument);
  EXPECT_EQ(fromDocument->GetDocument(), first.Get());
  EXPECT_EQ(window->GetDocument(), first.Get()) << "the first document stays the one";
  EXPECT_EQ(window->GetVizViewer(&blackBox), first->GetViewer()->GetVizViewer());
  EXPECT_EQ(blackBox, first->GetViewer()->GetBlackBox());
  // The overload taking a viewer uses the one it is given, so the second document's viewer can be
  // reached although the first document is the recorded one.
  EXPECT_EQ(window->GetVizViewer(second->GetViewer()), second->GetViewer()->GetVizViewer());
  EXPECT_EQ(window->GetBlackBox(second.Get()), second->GetViewer()->GetBlackBox());
  EXPECT_EQ(window->GetBlackBox(nullptr), nullptr);
  auto plain = KELSmartPtr<KELDlgDocument>::Adopt(new KELDlgDocument(_application.Get(), "Plain", 0));
  EXPECT_EQ(window->GetBlackBox(plain.Get()), nullptr) << "a document without a viewer has no black box";
  EXPECT_FALSE(plain->GetVidWindow()) << "a document that names no extension has no window";

  // The second document is still alive but does not take the first one's place: the pointer
  // becomes null and stays so until another document is built.
  first.Reset();
  EXPECT_EQ(window->GetDocument(), nullptr) << "never the destroyed document";
  // The cast selects the overload with the output parameter, since a bare nullptr would fit the
  // one taking a viewer as well.
  EXPECT_EQ(window->GetVizViewer(static_cast<KELVizBlackBox **>(nullptr)), nullptr);
}

TEST_F(KELDocumentTest, ARegistrationLivesAsLongAsItsRecord) {
  {
    // This record has the same type and interface as the fixture's, so the two compete for one
    // lookup, and the later registration wins while it lives.
    auto hiding = std::make_unique<KELVizBaseCodeExtensionID>(
        "KELTestDocumentVid", "Other", KELIVidWindow::InterfaceName,
        [](const KELVizBaseCodeExtensionID &) -> KELVizBaseCodeExtension * { return nullptr; });
    EXPECT_EQ(KELVizBaseCodeExtensionID::Find("KELTestDocumentVid", "KELIVidWindow"), hiding.get());
    // A factory may return null, and the caller then gets an empty pointer.
    EXPECT_FALSE(hiding->CreateExtension());
  }
  // The end of the scope removed only the newer record, so the earlier one is found again. The
  // next lookup shows that the interface name must match as well as the type.
  EXPECT_EQ(KELVizBaseCodeExtensionID::Find("KELTestDocumentVid", "KELIVidWindow"), _record.get());
  EXPECT_EQ(KELVizBaseCodeExtensionID::Find("KELTestDocumentVid", "KELIOther"), nullptr);
  // Destroying the record is what unregisters it. The fixture's pointer is then empty, so nothing
  // is removed twice when the fixture ends.
  _record.reset();
  EXPECT_EQ(KELVizBaseCodeExtensionID::Find("KELTestDocumentVid", "KELIVidWindow"), nullptr);
}
} // namespace
