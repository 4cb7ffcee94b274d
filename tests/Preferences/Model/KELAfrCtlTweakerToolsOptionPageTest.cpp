//===- KELAfrCtlTweakerToolsOptionPageTest.cpp - Older option pages embedded in preference pages -===//
#include "KELAfrCtlTweakerToolsOptionPage.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELEditorPage.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClassRegistry.h"
#include "KELVidCtlDlgContainer.h"
#include "KELVidFraWindowManager.h"
#include "KELVidLayGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
/// An older editor that records the calls it gets; it builds a field of
/// `fieldSize` (none when 0 by 0).
class KELProbeOlderPage : public KELIUserSettings {
  KEL_DECLARE_CLASS(KELProbeOlderPage)
public:
  // Static because the tests never hold the editor: the factory creates it while a tweaker is
  // built. All instances write to the same list, so SetUp clears it and a test clears it again
  // before the calls it wants to see alone.
  static std::vector<std::string> calls;
  // Read while the editor is built, so a test that wants another size has to set it before it
  // calls Made.
  static KELVidDimension fieldSize;
  HRESULT BuildEditor(KELEditorPage *page) override {
    calls.push_back("build " + page->GetName().Str());
    // One side other than zero is enough to build the field. With 0 by 0 the page gets neither
    // layout nor field, so there is nothing to measure.
    if (fieldSize.width || fieldSize.height) {
      auto grid = KELSmartPtr<KELVidLayGrid>::Adopt(new KELVidLayGrid("Grid"));
      page->SetLayout(grid.Get());
      auto field = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Field"));
      field->SetDimension(fieldSize);
      grid->AddWidget(field.Get(), KELVidLayGridConstraints(0, 0));
    }
    return S_OK;
  }
  HRESULT LoadSettings(int origin) override { return Record("load", origin); }
  HRESULT ApplySettings(int mode) override { return Record("apply", mode); }
  HRESULT CancelSettings(int mode) override { return Record("cancel", mode); }
  HRESULT CloseEditor() override { return Record("close"); }
  HRESULT ResetSettings() override { return Record("reset"); }

private:
  // A negative argument means that the call has none. ApplySettings(0) is recorded as "apply 0"
  // and CloseEditor() as "close". The result is S_OK, so the tests here follow the course in which
  // the editor reports no error.
  HRESULT Record(const char *what, int argument = -1) {
    calls.push_back(argument < 0 ? what : std::string(what) + " " + std::to_string(argument));
    return S_OK;
  }
};
KEL_IMPLEMENT_CLASS(KELProbeOlderPage, KELBaseUnknown, "Test")
std::vector<std::string> KELProbeOlderPage::calls;
KELVidDimension KELProbeOlderPage::fieldSize;

using Calls = std::vector<std::string>;
using Tweaker = KELAfrCtlTweakerToolsOptionPage;

class KELAfrCtlTweakerToolsOptionPageTest : public testing::Test {
protected:
  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    KELObjectModel &model = KELObjectModel::Get();
    // The factory name is the part of a tweaker's name after "ToolsOptionPage_". The second
    // registration, under the class name, states which interface the created object offers as an
    // editor.
    model.RegisterFactory("ProbePage", []() -> KELBaseUnknown * { return new KELProbeOlderPage(); });
    model.RegisterImplementation<KELProbeOlderPage, KELIUserSettings>("KELProbeOlderPage");
    KELProbeOlderPage::calls.clear();
    KELProbeOlderPage::fieldSize = {300, 120};
  }
  // Windows are destroyed in two steps, a request and its later processing. Doing the second step
  // here keeps requests of one test from running in the next.
  void TearDown() override { KELVidFraWindowManager::GetInstance()->ProcessDelayedDestructions(); }

  // A tweaker made by class name, as a form item makes it, and built.
  static KELSmartPtr<Tweaker> Made(const char *name) {
    KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELAfrCtlTweakerToolsOptionPage");
    KELSmartPtr<Tweaker> tweaker(dynamic_cast<Tweaker *>(made.Get()));
    if (tweaker) {
      // The name has to be set before Build, because the page to embed is derived from it while
      // building.
      tweaker->SetName(name);
      tweaker->Build();
    }
    return tweaker;
  }
  // Returns what the manager reports for the event. The tests expect 1 while one built tweaker
  // listens and 0 after it has gone.
  static int Send(const KELString &event) {
    return KELCAfrMePreferencesNotificationManager::GetPreferencesNotificationManager()->SendNotification(event);
  }
};

TEST_F(KELAfrCtlTweakerToolsOptionPageTest, TheTweakerEmbedsTheEditorOfThePageItsNameNames) {
  KELSmartPtr<Tweaker> tweaker = Made("ToolsOptionPage_ProbePage");
  ASSERT_TRUE(tweaker);
  EXPECT_EQ(tweaker->GetMetaObject()->GetName(), std::string("KELAfrCtlTweakerToolsOptionPage"));
  EXPECT_EQ(tweaker->GetStyleSheetName(), KELString("KELAfrCtlTweakerToolsOptionPage.KELSYPStyle"));
  EXPECT_EQ(tweaker->GetPageName(), KELString("ProbePage"));
  ASSERT_TRUE(tweaker->GetEditor());
  // The names are built up in steps: "ToolsOptionPage_ProbePage" gives the page "ProbePage", the
  // dialog "DialogPage_ProbePage" and the editor's page "DialogPage_ProbePageEditor". The editor
  // is built first and loads its settings afterwards, with origin 0.
  EXPECT_EQ(KELProbeOlderPage::calls, (Calls{"build DialogPage_ProbePageEditor", "load 0"}));

  KELVidWidget *container = tweaker->TryRetrieveSypNamedObject("Container");
  ASSERT_TRUE(container);
  auto *grid = dynamic_cast<KELVidLayGrid *>(container->GetLayout());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->GetName(), KELString("Grid"));
  KELVidCtlDlgContainer *dialog = tweaker->GetDialogContainer();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->GetName(), KELString("DialogPage_ProbePage"));
  // The nesting is container, grid, dialog, editor page. The dialog has the grid as its parent and
  // is placed by the constraints below, so a change to either moves the embedded editor.
  EXPECT_EQ(dialog->GetParent(), grid);
  EXPECT_EQ(grid->GetConstraints(dialog), KELVidLayGridConstraints(0, 0, 1, 1, 1, 0, 1, 1));
  EXPECT_EQ(dialog->GetEmbededDialog(), tweaker->GetEditorPage());
  EXPECT_TRUE(dialog->IsVisible());
  // The editor's own size, measured on its page, is the minimum of both.
  EXPECT_EQ(dialog->GetMinimumSize(), KELMathPoint2Df(300, 120));
  EXPECT_EQ(container->GetMinimumSize(), KELMathPoint2Df(300, 120));
}

TEST_F(KELAfrCtlTweakerToolsOptionPageTest, AnEditorWithoutASizeGetsTheDefaultMinimum) {
  // SetUp has already set 300 by 120, so the size is overridden here, before the tweaker is made.
  // No field is built, and the minimum falls back to 435 by 485 for both the dialog and its
  // container.
  KELProbeOlderPage::fieldSize = {0, 0};
  KELSmartPtr<Tweaker> tweaker = Made("ToolsOptionPage_ProbePage");
  ASSERT_TRUE(tweaker && tweaker->GetDialogContainer());
  EXPECT_EQ(tweaker->GetDialogContainer()->GetMinimumSize(), KELMathPoint2Df(435, 485));
  EXPECT_EQ(tweaker->TryRetrieveSypNamedObject("Container")->GetMinimumSize(), KELMathPoint2Df(435, 485));
}

TEST_F(KELAfrCtlTweakerToolsOptionPageTest, ANameWithoutThePrefixOrAnUnknownPageEmbedsNoEditor) {
  struct Case {
    const char *name;
    const char *page;
  };
  // The page name is what follows the first occurrence of the prefix, wherever it stands. In the
  // third case "x" and the first "ToolsOptionPage_" are dropped and the second one stays, giving
  // "ToolsOptionPage_P". A name without the prefix is taken whole.
  for (const Case &c : {Case{"ProbePage", "ProbePage"}, Case{"ToolsOptionPage_NoSuchPage", "NoSuchPage"},
                        Case{"xToolsOptionPage_ToolsOptionPage_P", "ToolsOptionPage_P"}}) {
    KELSmartPtr<Tweaker> tweaker = Made(c.name);
    EXPECT_EQ(tweaker->GetPageName(), KELString(c.page)) << c.name;
    // The plain name "ProbePage" does get its editor, since the whole name is that of a registered
    // page. The other two lead to names without a factory.
    EXPECT_EQ(tweaker->GetEditor() != nullptr, KELString(c.name) == "ProbePage") << c.name;
    // The dialog is created and named even when no editor was found, so a missing editor shows in
    // GetEditor and not in the dialog.
    ASSERT_TRUE(tweaker->GetDialogContainer());
    EXPECT_EQ(tweaker->GetDialogContainer()->GetName(), KELString("DialogPage_") + c.page);
  }
  // Without its "Container" child a tweaker builds nothing.
  auto unbuilt = KELSmartPtr<Tweaker>::Adopt(new Tweaker("ToolsOptionPage_ProbePage"));
  unbuilt->BuildEmbeddedEditor();
  EXPECT_FALSE(unbuilt->GetDialogContainer());
  EXPECT_FALSE(unbuilt->GetEditor());
}

TEST_F(KELAfrCtlTweakerToolsOptionPageTest, TheWindowsButtonsReachTheEditorUntilTheTweakerGoes) {
  using Notices = KELCAfrMePreferencesNotificationManager;
  KELSmartPtr<Tweaker> tweaker = Made("ToolsOptionPage_ProbePage");
  struct Case {
    KELString event;
    Calls calls;
  };
  // Saving is an apply followed by a close, and cancelling also closes. Applying and resetting
  // leave the editor open, so they add no "close".
  const Case cases[] = {
      {Notices::SETTINGS_APPLIED(), {"apply 0"}},
      {Notices::SETTINGS_SAVED(), {"apply 0", "close"}},
      {Notices::SETTINGS_CANCLED(), {"cancel 0", "close"}},
      {Notices::SETTINGS_RESET(), {"reset"}},
  };
  // One tweaker serves all cases. It goes on listening after the editor was closed by the save
  // event, which is why cancel and reset still reach the editor.
  for (const Case &c : cases) {
    KELProbeOlderPage::calls.clear();
    EXPECT_EQ(Send(c.event), 1) << c.event.Str();
    EXPECT_EQ(KELProbeOlderPage::calls, c.calls) << c.event.Str();
  }

  KELEditorPage *page = tweaker->GetEditorPage();
  // This reference keeps the page object in memory after the tweaker is gone; without it, asking
  // for IsDestroyed below would read a freed object.
  KELSmartPtr<KELEditorPage> watched(page);
  KELProbeOlderPage::calls.clear();
  // Dropping the tweaker closes the editor once, without apply or cancel. The page is not
  // destroyed at this point, only when the delayed destructions are processed.
  tweaker.Reset();
  EXPECT_EQ(KELProbeOlderPage::calls, Calls{"close"});
  KELVidFraWindowManager::GetInstance()->ProcessDelayedDestructions();
  EXPECT_TRUE(watched->IsDestroyed()) << "the editor page's destruction was requested";
  KELProbeOlderPage::calls.clear();
  for (const Case &c : cases)
    EXPECT_EQ(Send(c.event), 0) << c.event.Str();
  EXPECT_TRUE(KELProbeOlderPage::calls.empty());
}

TEST_F(KELAfrCtlTweakerToolsOptionPageTest, TheClassIsDescribedUnderItsNameWithoutPropertiesOfItsOwn) {
  // The description is found by the class name as a string and depends on the registration done in
  // SetUp.
  const KELSYPMetaClass *meta = KELSYPMetaClassRegistry::Get().Find("KELAfrCtlTweakerToolsOptionPage");
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->GetParentName(), KELString("KELVidCtlTweakerKELUnicodeString"));
  EXPECT_TRUE(meta->GetOwnProperties().empty());
}
} // namespace
