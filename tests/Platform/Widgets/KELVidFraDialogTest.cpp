//===- KELVidFraDialogTest.cpp - Dialogs and the window manager -----------===//
#include "KELVidFraDialog.h"
#include "KELVidCtlButton.h"
#include "KELVidCtlDlgContainer.h"
#include "KELVidFraWindowManager.h"
#include "KELVidLayGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
using Dialog = KELVidFraDialog;

/// A dialog that tells when it is deleted.
class WatchedDialog : public KELVidFraDialog {
public:
  // The flag belongs to the test and must outlive the dialog, since the destructor writes through
  // the pointer.
  WatchedDialog(const char *name, bool *deleted) : KELVidFraDialog(name, true), _deleted(deleted) {}

protected:
  // Being protected, the destructor rules out a plain delete or a dialog on the stack; the object
  // goes away through Release.
  ~WatchedDialog() override { *_deleted = true; }

private:
  bool *_deleted;
};

class KELVidFraDialogTest : public testing::Test {
protected:
  // The manager is fetched, not made by the fixture, so dialogs or requests left behind by one
  // test could be seen by the next.
  KELVidFraWindowManager &manager = *KELVidFraWindowManager::GetInstance();

  /// A modal Reset-like dialog: OK (default) and Cancel (escape).
  KELSmartPtr<Dialog> MakeDialog(const char *name, bool autoClose) {
    // Adopt takes over the reference that comes with new, so the creator has nothing to release by
    // hand.
    auto dialog = KELSmartPtr<Dialog>::Adopt(new Dialog(name, true));
    // The buttons must be set before the default and escape button, because those two setters
    // refuse a button the dialog does not show. The set is a bit mask: 2 | 16 = 18.
    EXPECT_EQ(dialog->SetStandardButtons(Dialog::OkButton | Dialog::CancelButton), S_OK);
    EXPECT_EQ(dialog->SetDefaultButton(Dialog::OkButton), S_OK);
    EXPECT_EQ(dialog->SetEscapeButton(Dialog::CancelButton), S_OK);
    dialog->SetAutoClose(autoClose);
    // This second reference keeps the dialog reachable for TearDown after the test's own pointer
    // has gone.
    made.push_back(dialog);
    return dialog;
  }

  void TearDown() override {
    // Some tests have already destroyed their dialog, so Destroy has to accept a second call.
    for (auto &dialog : made)
      dialog->Destroy();
    // Empties the queue of delayed requests, so that the counts checked in the next test start
    // from zero.
    manager.ProcessDelayedDestructions();
  }

  std::vector<KELSmartPtr<Dialog>> made;
};

TEST_F(KELVidFraDialogTest, AVisibleModalDialogTakesAllInput) {
  auto window = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("PreferenceWindow"));
  auto apply = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton(window.Get(), "Apply"));
  auto dialog = MakeDialog("ResetPanel", true);
  // The radio button is made without a parent and joins the dialog through the grid; that is what
  // lets it take input while the dialog is modal.
  auto radio = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton("ResetAll", KELVidCtlButton::Type::Radio));
  dialog->GetGrid()->AddWidget(radio.Get(), {2, 0});

  EXPECT_EQ(manager.GetActiveModalDialog(), dialog.Get());
  // The button's window is outside the modal dialog, so the click is refused. The same click
  // succeeds at the end of the test, once the dialog is hidden.
  EXPECT_EQ(apply->HandleUserInput(KELVidCtlButton::ClickEvent), E_ACCESSDENIED);
  EXPECT_EQ(radio->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(radio->GetCheckState(), 1);

  EXPECT_EQ(dialog->HandleUserInput(Dialog::EnterEvent), S_OK); // OK with auto-close hides it
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_EQ(manager.GetActiveModalDialog(), nullptr);
  EXPECT_EQ(apply->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
}

TEST_F(KELVidFraDialogTest, ButtonsReportThemselvesAndThenAcceptOrReject) {
  // One input event with its value, and the callbacks expected from it as "event=value" in the
  // order they run.
  struct Case {
    const char *event;
    const char *value;
    std::vector<std::string> reported;
  };
  // OK is 2 and Cancel is 16. Enter stands for the default button, Escape and Close for the escape
  // button, so these three need no value of their own.
  const Case cases[] = {
      {Dialog::StandardButtonEvent, "2", {"ButtonClicked=2", "Accept=2"}},
      {Dialog::StandardButtonEvent, "16", {"ButtonClicked=16", "Reject=16"}},
      {Dialog::EnterEvent, "", {"ButtonClicked=2", "Accept=2"}},
      {Dialog::EscapeEvent, "", {"ButtonClicked=16", "Reject=16"}},
      {Dialog::CloseEvent, "", {"ButtonClicked=16", "Reject=16"}},
  };
  for (const Case &c : cases) {
    auto dialog = MakeDialog("Export_Pref_Pages", false);
    std::vector<std::string> reported;
    // All three callbacks write to one list. The comparison therefore checks the order,
    // ButtonClicked before Accept or Reject, and also that the opposite event stays silent.
    for (const char *event : {Dialog::ButtonClickedEvent, Dialog::AcceptEvent, Dialog::RejectEvent})
      dialog->AddCallback(event, [&](KELVidWidget &, const KELString &id, const KELUnicodeString &value) {
        reported.push_back(id.Str() + "=" + value.ConvertToUTF8());
      });
    EXPECT_EQ(dialog->HandleUserInput(c.event, c.value), S_OK) << c.event;
    EXPECT_EQ(reported, c.reported) << c.event << " " << c.value;
    EXPECT_TRUE(dialog->IsVisible()); // without auto-close the dialog stays
    // The dialog is still visible and `made` still holds it, so leaving the scope would not remove
    // it; destroying it keeps it from staying modal beside the next case's dialog.
    dialog->Destroy();
  }
}

TEST_F(KELVidFraDialogTest, RefusesButtonsItDoesNotShow) {
  auto dialog = MakeDialog("ResetPanel", true);
  // "4" is a button this dialog lacks, "18" is OK and Cancel at once (2 + 16), "0" is no button,
  // and the last two are not numbers.
  for (const char *value : {"4", "18", "0", "x", ""})
    EXPECT_EQ(dialog->HandleUserInput(Dialog::StandardButtonEvent, value), E_INVALIDARG) << value;
  EXPECT_EQ(dialog->SetDefaultButton(Dialog::HelpButton), E_INVALIDARG);
  // Both buttons are shown, yet the escape button must be a single one, so their combination is
  // refused.
  EXPECT_EQ(dialog->SetEscapeButton(Dialog::OkButton | Dialog::CancelButton), E_INVALIDARG);
  EXPECT_EQ(dialog->SetStandardButtons(256), E_INVALIDARG);
  // A refused call changes nothing: the set is still 2 + 16 = 0x12.
  EXPECT_EQ(dialog->GetStandardButtons(), 0x12);
  EXPECT_EQ(dialog->SetStandardButtons(Dialog::OkButton), S_OK); // Cancel leaves: no escape button any more
  EXPECT_EQ(dialog->GetEscapeButton(), Dialog::NoButton);
  // None of the refused presses may leave a result or, with auto-close on, hide the dialog.
  EXPECT_EQ(dialog->GetResult(), Dialog::NoButton);
  EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(KELVidFraDialogTest, DelayedDestructionWaitsForTheManagerAndKeepsTheDialogAlive) {
  bool deleted = false;
  // Held by a raw pointer and kept out of `made`, because one more reference would prevent the
  // deletion this test waits for.
  auto *dialog = new WatchedDialog("ResetPanel", &deleted);
  ASSERT_EQ(dialog->SetStandardButtons(Dialog::CancelButton), S_OK);
  dialog->AddCallback(Dialog::RejectEvent, [](KELVidWidget &sender, const KELString &, const KELUnicodeString &) {
    // The callback runs inside HandleUserInput, so the dialog must survive the creator's Release
    // until that call has returned.
    sender.RequestDelayedDestruction();
    sender.Release(); // the creator lets go from inside the callback
  });
  // The test's own reference keeps the child alive after its parent is deleted, so that its parent
  // pointer can still be read.
  auto child = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(dialog, "Label"));

  EXPECT_EQ(dialog->HandleUserInput(Dialog::StandardButtonEvent, "16"), S_OK);
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(manager.IsDestructionPending(dialog));
  // The request only queues the dialog; it counts as destroyed once the manager has processed the
  // queue.
  EXPECT_FALSE(dialog->IsDestroyed());

  // Returns how many were destroyed. From here on `dialog` points to a deleted object and must not
  // be used; the second call returns 0 because the queue is empty.
  EXPECT_EQ(manager.ProcessDelayedDestructions(), 1);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(manager.ProcessDelayedDestructions(), 0);
}

TEST_F(KELVidFraDialogTest, ADestroyedDialogLeavesTheManagerButStaysValidForItsHolders) {
  auto dialog = MakeDialog("ResetPanel", false);
  dialog->RequestDelayedDestruction();
  dialog->RequestDelayedDestruction(); // asked twice, destroyed once
  EXPECT_EQ(manager.ProcessDelayedDestructions(), 1);
  // Destroying and deleting are separate steps: the references held here keep the object valid, so
  // it can still be asked for its state.
  EXPECT_TRUE(dialog->IsDestroyed());
  EXPECT_FALSE(dialog->IsVisible());
  for (const auto &held : manager.GetDialogs())
    EXPECT_NE(held.Get(), dialog.Get());
  EXPECT_EQ(manager.GetActiveModalDialog(), nullptr);
}

TEST_F(KELVidFraDialogTest, TheApplicationDialogIsMadeOnceAndHostsEmbeddedPages) {
  Dialog *application = manager.GetApplicationDialog();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(manager.GetApplicationDialog(), application);
  EXPECT_FALSE(application->IsModal());

  auto tweaker = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("ToolsOptionPage_Sketch"));
  auto container =
      KELSmartPtr<KELVidCtlDlgContainer>::Adopt(new KELVidCtlDlgContainer(tweaker.Get(), "DialogPage_Sketch", 0));
  // The page starts as a child of the application dialog. Embedding moves it to the container,
  // after which the application dialog no longer finds it among its descendants.
  auto page = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(application, "DialogPage_SketchEditor"));
  container->SetMinimumSize({435.0f, 485.0f});
  container->SetEmbededDialog(page.Get());
  EXPECT_EQ(page->GetParent(), container.Get());
  EXPECT_EQ(application->FindDescendant("DialogPage_SketchEditor"), nullptr);
  // The page has been given no size, so the container's minimum decides.
  EXPECT_EQ(container->GetPreferredSize(), (KELVidDimension{435, 485}));
  page->RequestDelayedDestruction();
  EXPECT_EQ(manager.ProcessDelayedDestructions(), 1);
  // The container lets go of a destroyed page even though the test still holds a reference to it.
  EXPECT_EQ(container->GetEmbededDialog(), nullptr);
}

TEST_F(KELVidFraDialogTest, TheGridFillsTheDialogInsideItsMarginsAndButtonRow) {
  auto dialog = MakeDialog("Export_Pref_Pages", true);
  dialog->SetMinimumSize({500.0f, 80.0f});
  auto label = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Label"));
  label->SetDimension({100, 20});
  // Cell 0,0 with spans of 1, horizontal stretch and horizontal fill; without vertical fill the
  // label keeps its height of 20.
  ASSERT_EQ(dialog->GetGrid()->AddWidget(label.Get(), {0, 0, 1, 1, 1, 0, 1, 0}), S_OK);
  dialog->UpdateLayouts();
  // The margin of 11 on both sides leaves 500 - 22 = 478. The compact margin of 4 below leaves 500
  // - 8 = 492, measured after the layouts are updated again.
  EXPECT_EQ(label->GetArrangedSize(), (KELVidDimension{500 - 2 * 11, 20}));
  dialog->SetCompact(true);
  dialog->UpdateLayouts();
  EXPECT_EQ(label->GetArrangedSize(), (KELVidDimension{500 - 2 * 4, 20}));
}

TEST_F(KELVidFraDialogTest, TheSnapshotDescribesTheDialog) {
  auto dialog = MakeDialog("ResetPanel", true);
  dialog->SetTitle("Reset Options: ");
  dialog->SetCompact(true);
  nlohmann::json snapshot;
  dialog->WriteSnapshot(snapshot);
  EXPECT_EQ(snapshot["class"], "KELVidFraDialog");
  EXPECT_EQ(snapshot["title"], "Reset Options: ");
  EXPECT_EQ(snapshot["modal"], true);
  // Each button is written with its value and its label, OK before Cancel.
  EXPECT_EQ(snapshot["standardButtons"],
            nlohmann::json::parse(R"([{"value":2,"label":"OK"},{"value":16,"label":"Cancel"}])"));
  EXPECT_EQ(snapshot["defaultButton"], 2);
  EXPECT_EQ(snapshot["escapeButton"], 16);
  EXPECT_EQ(snapshot["autoClose"], true);
  EXPECT_EQ(snapshot["compact"], true);
}
} // namespace
