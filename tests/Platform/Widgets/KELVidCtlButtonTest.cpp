//===- KELVidCtlButtonTest.cpp - Check states and button callbacks --------===//
#include "KELVidCtlButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Type = KELVidCtlButton::Type;

/// Records "name:event=value" for every event of the buttons it listens to.
struct EventLog {
  std::vector<std::string> entries;
  // The callbacks capture this log by pointer, so the buttons must not raise events once the log
  // is gone.
  void Listen(KELVidCtlButton &button) {
    for (const char *event : {KELVidCtlButton::ClickEvent, KELVidCtlButton::CheckStateChangedEvent})
      button.AddCallback(event, [this](KELVidWidget &sender, const KELString &id, const KELUnicodeString &value) {
        // A first click on a check button named More adds "More:Click=1"; the value after the
        // equals sign is the state after the click.
        entries.push_back(sender.GetName().Str() + ":" + id.Str() + "=" + value.ConvertToUTF8());
      });
  }
};

TEST(KELVidCtlButton, ACheckButtonClickTogglesAndReportsTheState) {
  auto button = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton("More", Type::Check));
  EventLog log;
  log.Listen(*button);
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(button->GetCheckState(), 1);
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(button->GetCheckState(), 0);
  // The order matters: the state change is reported before the click, so a click handler already
  // finds the new state.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"More:CheckStateChanged=1", "More:Click=1",
                                                   "More:CheckStateChanged=0", "More:Click=0"}));
}

TEST(KELVidCtlButton, SettingTheStateToWhatItIsReportsNoChange) {
  auto button = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton("Lock", Type::Check));
  EventLog log;
  log.Listen(*button);
  button->SetCheckState(1); // from the program: nothing reported
  // The button is already at 1, so the input is accepted but raises no event.
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::SetCheckStateEvent, "1"), S_OK);
  EXPECT_TRUE(log.entries.empty());
  // A text that is no valid state is refused, and the state stays as it was.
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::SetCheckStateEvent, "yes"), E_INVALIDARG);
  EXPECT_EQ(button->GetCheckState(), 1);
}

// Radio buttons act on each other through their common parent and their group name. Units shares
// the panel but has another group, so it keeps its check when ResetNode is clicked.
TEST(KELVidCtlButton, ARadioButtonUnchecksItsGroupSiblingsOnly) {
  auto panel = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Panel"));
  auto page = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton(panel.Get(), "ResetPage", Type::Radio));
  auto node = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton(panel.Get(), "ResetNode", Type::Radio));
  auto other = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton(panel.Get(), "Units", Type::Radio));
  // ResetPage and ResetNode are left in the default group, and that is what makes them exclusive.
  other->SetRadioGroup("units");
  // Both checks are set before listening starts, so the log holds only what the click causes.
  page->SetCheckState(1);
  other->SetCheckState(1);
  EventLog log;
  for (auto *button : {page.Get(), node.Get(), other.Get()})
    log.Listen(*button);

  EXPECT_EQ(node->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(page->GetCheckState(), 0);
  EXPECT_EQ(node->GetCheckState(), 1);
  EXPECT_EQ(other->GetCheckState(), 1);
  // The sibling is unchecked first, then the clicked button is checked, and the click comes last.
  // A listener therefore never sees two checked buttons in the group.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"ResetPage:CheckStateChanged=0", "ResetNode:CheckStateChanged=1",
                                                   "ResetNode:Click=1"}));

  log.entries.clear();
  EXPECT_EQ(node->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK); // a checked radio stays checked
  EXPECT_EQ(node->GetCheckState(), 1);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"ResetNode:Click=1"}));
}

TEST(KELVidCtlButton, APushButtonOnlyReportsClicks) {
  // Without a type argument the button is a push button.
  auto button = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton("Apply"));
  EventLog log;
  log.Listen(*button);
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  // A push button has no check state, so an attempt to set one is an invalid argument, whereas an
  // event name it does not know gives S_FALSE.
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::SetCheckStateEvent, "1"), E_INVALIDARG);
  EXPECT_EQ(button->HandleUserInput("DoubleClick"), S_FALSE);
  EXPECT_EQ(button->GetCheckState(), 0);
  // The click of a push button carries an empty value, since there is no state to report.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Apply:Click="}));
}

TEST(KELVidCtlButton, APushButtonMadeCheckableByItsPropertyToggles) {
  // View templates make their check buttons from the class with "Checkable".
  auto button = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton("MoreButton"));
  // The property changes the type itself, so from here on the button behaves like one constructed
  // as a check button.
  button->SetProperty("Checkable", "1");
  EventLog log;
  log.Listen(*button);
  EXPECT_EQ(button->GetType(), Type::Check);
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  // The click left the state at 1, so setting 0 is a real change and is reported, but without a
  // Click event.
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::SetCheckStateEvent, "0"), S_OK);
  EXPECT_EQ(button->GetCheckState(), 0);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"MoreButton:CheckStateChanged=1", "MoreButton:Click=1",
                                                   "MoreButton:CheckStateChanged=0"}));
}

TEST(KELVidCtlButton, HiddenOrDisabledButtonsRefuseInput) {
  auto panel = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Panel"));
  auto button = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton(panel.Get(), "Flag", Type::Check));
  // Disabling the parent is enough: the button itself stays enabled, yet it refuses the click.
  panel->SetEnabled(false);
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), E_ACCESSDENIED);
  panel->SetEnabled(true);
  // The panel is enabled again first, so that this refusal can come only from the button being
  // hidden.
  button->SetVisible(false);
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), E_ACCESSDENIED);
  EXPECT_EQ(button->GetCheckState(), 0);
}
} // namespace
