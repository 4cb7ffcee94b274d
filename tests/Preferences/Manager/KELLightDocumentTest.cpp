//===- KELLightDocumentTest.cpp - The light document and its window extension -===//
#include "AfrMePreferenceLightDocument.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELApplicationFrame.h"
#include "KELFrmContext.h"
#include "KELIVidWindow.h"
#include "KELInteractiveApplication.h"
#include "KELNavigation3DViewer.h"
#include "KELVizBaseCodeExtensionID.h"
#include "KELVizViewer.h"

#include <gtest/gtest.h>

namespace {
using Document = AfrMePreferenceLightDocument;

class KELLightDocumentTest : public testing::Test {
protected:
  void SetUp() override {
    // The extension is looked up by name, so the classes have to be registered before a test asks
    // for it.
    KELAfrPreferencesRegisterClasses();
    application = KELSmartPtr<KELInteractiveApplication>::Adopt(new KELInteractiveApplication("LightDocumentTest"));
  }
  void TearDown() override {
    // The frame is shared by all tests, and a document makes its viewer the selected and current
    // one. Clearing both keeps a viewer of one test from reaching the next.
    KELApplicationFrame::GetFrame()->SetSelectedViewer(nullptr);
    KELApplicationFrame::GetFrame()->SetCurrentViewer(nullptr);
  }

  // A new object of the registered window extension.
  static KELSmartPtr<KELIVidWindow> Extension() {
    // An unregistered name gives an empty pointer, which the tests check before they use the
    // extension.
    const KELVizBaseCodeExtensionID *id =
        KELVizBaseCodeExtensionID::Find("AfrMePreferenceLightDocumentVid", KELIVidWindow::InterfaceName);
    if (!id)
      return {};
    // The returned pointer is built from the interface while "made" still holds the object, so the
    // object outlives this function's own reference.
    KELSmartPtr<KELVizBaseCodeExtension> made = id->CreateExtension();
    return KELSmartPtr<KELIVidWindow>(dynamic_cast<KELIVidWindow *>(made.Get()));
  }
  // Adopt takes over the reference from the creation, so resetting the result can end the
  // document's life, as the test with two documents needs.
  KELSmartPtr<Document> NewDocument() { return KELSmartPtr<Document>::Adopt(new Document(application.Get())); }

  KELSmartPtr<KELInteractiveApplication> application;
};

TEST_F(KELLightDocumentTest, BeforeAnyDocumentTheExtensionAnswersNull) {
  KELSmartPtr<KELIVidWindow> extension = Extension();
  ASSERT_TRUE(extension) << "the extension is registered when the library is";
  EXPECT_EQ(extension->GetType(), KELString("AfrMePreferenceLightDocumentVid"));
  EXPECT_EQ(extension->GetExtensionID()->GetName(), KELString("AfrMePreferenceLightDocumentVid"));
  EXPECT_EQ(extension->GetDocument(), nullptr);
  // A marker that is never dereferenced. Starting from a value other than null shows that the call
  // itself writes null when there is no document.
  KELVizBlackBox *blackBox = reinterpret_cast<KELVizBlackBox *>(0x1);
  EXPECT_EQ(extension->GetVizViewer(&blackBox), nullptr);
  EXPECT_EQ(blackBox, nullptr);
  EXPECT_EQ(extension->GetBlackBox(nullptr), nullptr);
}

TEST_F(KELLightDocumentTest, TheDocumentHoldsItsViewerAndTheExtensionFindsIt) {
  KELSmartPtr<Document> document = NewDocument();
  EXPECT_EQ(document->GetName(), KELString("Preference Manager"));
  EXPECT_EQ(document->GetTitle(), KELUnicodeString("Preference Manager"));
  EXPECT_EQ(document->GetStyle(), 1);
  EXPECT_TRUE(document->IsGridRowResizable(1));
  EXPECT_TRUE(document->IsGridColumnResizable(6));
  EXPECT_FALSE(document->IsGridRowResizable(0));
  EXPECT_EQ(document->GetFather(), application.Get());

  // The document returns its viewer by a more general type; the cast checks that a navigation
  // viewer was really made.
  auto *viewer = dynamic_cast<KELNavigation3DViewer *>(document->GetViewer());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->GetName(), KELString("AfrMePreferenceLightDocument"));
  EXPECT_EQ(viewer->GetStyle(), 0xC0000);
  EXPECT_TRUE(viewer->IsVisible());
  EXPECT_EQ(viewer->GetVizViewer()->GetWidth(), 1024);
  EXPECT_EQ(viewer->GetVizViewer()->GetHeight(), 768);
  EXPECT_EQ(viewer->GetFather(), document.Get());
  ASSERT_EQ(document->GetCells().size(), 1u);
  const KELDlgDocument::Cell &cell = document->GetCells()[0];
  EXPECT_EQ(cell.content.Get(), viewer);
  // The viewer's cell starts at column 0 and spans 7 columns, so it ends at column 6, the one
  // found resizable above. It lies in row 1, which is resizable too, while row 0 is not.
  EXPECT_EQ((std::vector<int>{cell.row, cell.column, cell.columnSpan, cell.rowSpan, cell.justification}),
            (std::vector<int>{1, 0, 7, 1, 30}));
  // The test never selects a viewer itself, so constructing the document must have made its viewer
  // both selected and current.
  EXPECT_EQ(KELApplicationFrame::GetFrame()->GetSelectedViewer(), viewer);
  EXPECT_EQ(KELApplicationFrame::GetFrame()->GetCurrentViewer(), viewer);
  KELFrmContext *context = KELApplicationFrame::GetFrame()->GetCurrentFrmContext();
  ASSERT_TRUE(context);
  EXPECT_EQ(context->GetWorkbenchName(), KELString("AfrMePreferenceLightDocument"));
  EXPECT_EQ(context->GetWorkshopName(), KELString("AfrMePreferenceLightDocument"));

  EXPECT_EQ(document->GetVidWindowManager(), KELString("AfrMePreferenceLightDocumentVid"));
  KELSmartPtr<KELIVidWindow> extension = document->GetVidWindow();
  ASSERT_TRUE(extension);
  EXPECT_EQ(extension->GetDocument(), document.Get());
  KELVizBlackBox *blackBox = nullptr;
  EXPECT_EQ(extension->GetVizViewer(&blackBox), viewer->GetVizViewer());
  EXPECT_EQ(blackBox, viewer->GetBlackBox());
  EXPECT_NE(blackBox, nullptr);
  // The output is optional: with a null address the viewer is returned all the same. The cast
  // gives the null its exact pointer type.
  EXPECT_EQ(extension->GetVizViewer(static_cast<KELVizBlackBox **>(nullptr)), viewer->GetVizViewer());
  EXPECT_EQ(extension->GetBlackBox(document.Get()), viewer->GetBlackBox());
  // GetBlackBox answers for the document it is given. This one has no viewer, so the result is
  // null although the light document's black box exists.
  auto plain = KELSmartPtr<KELDlgDocument>::Adopt(new KELDlgDocument(application.Get(), "Plain", 0));
  EXPECT_EQ(extension->GetBlackBox(plain.Get()), nullptr) << "a document without a viewer";
}

// The answer follows the first document alone. While it lives the second is ignored, and when it
// goes the second does not move up: the answer stays null until a third is made.
TEST_F(KELLightDocumentTest, TwoDocumentsKeepAnsweringTheFirstUntilItGoes) {
  KELSmartPtr<Document> first = NewDocument();
  KELSmartPtr<Document> second = NewDocument();
  ASSERT_NE(first->GetViewer(), second->GetViewer());
  KELSmartPtr<KELIVidWindow> extension = Extension();
  EXPECT_EQ(extension->GetDocument(), first.Get());
  // An extension obtained from the second document still answers the first, so it isn't tied to
  // the document it came from.
  EXPECT_EQ(second->GetVidWindow()->GetDocument(), first.Get());
  EXPECT_EQ(extension->GetVizViewer(static_cast<KELVizBlackBox **>(nullptr)), first->GetViewer()->GetVizViewer());

  // This gives up the test's reference while the same extension object stays in use, so the
  // extension has to look the document up anew on each call and not keep a pointer from before.
  first.Reset();
  EXPECT_EQ(extension->GetDocument(), nullptr) << "the extension never reaches a document that is gone";
  KELVizBlackBox *blackBox = nullptr;
  EXPECT_EQ(extension->GetVizViewer(&blackBox), nullptr);
  EXPECT_EQ(blackBox, nullptr);
  KELSmartPtr<Document> third = NewDocument();
  EXPECT_EQ(extension->GetDocument(), third.Get()) << "the next document made is the first one now";
}
} // namespace
