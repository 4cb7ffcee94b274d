//===- KELVidWidgetTest.cpp - Widget trees, callbacks and snapshots -------===//
#include "KELObjectModel.h"
#include "KELVidCtlButton.h"
#include "KELVidCtlTweakerChoice.h"
#include "KELVidFraDialog.h"
#include "KELVidGPLabel.h"
#include "KELVidLayGrid.h"
#include "KELVidTweakerKinds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace {
// Drives widgets through user input, properties and layouts, and checks the callbacks that run,
// who owns a widget, and the JSON snapshot written from the tree. A new widget starts with one
// reference: Adopt takes that one over, while a parent holds a reference of its own. The first
// test shows that a dispatch works on the callbacks present when it began, so one callback may add
// or remove others without changing the round in progress.
TEST(KELVidWidget, CallbacksAddedOrRemovedDuringADispatchWaitForTheNextOne) {
  auto button = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton("Apply"));
  std::vector<std::string> calls;
  // Captured by reference, because the id is known only after the first callback has been
  // registered. By the time of the click it holds the real value.
  int second = 0;
  button->AddCallback(KELVidCtlButton::ClickEvent, [&](KELVidWidget &sender, const KELString &,
                                                       const KELUnicodeString &) {
    calls.push_back("first");
    sender.RemoveCallback(second);
    sender.AddCallback(KELVidCtlButton::ClickEvent,
                       [&](KELVidWidget &, const KELString &, const KELUnicodeString &) { calls.push_back("added"); });
  });
  second =
      button->AddCallback(KELVidCtlButton::ClickEvent, [&](KELVidWidget &, const KELString &,
                                                           const KELUnicodeString &) { calls.push_back("second"); });
  ASSERT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  // The removed callback still runs in this round and the added one does not, so "added" is
  // missing from the list.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(KELVidWidget, AWidgetDestroyedFromItsOwnCallbackFinishesTheCall) {
  auto panel = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Panel"));
  // The button is a check button so that a click changes its state. That change fires the callback
  // which destroys it while HandleUserInput is still running.
  auto *button = new KELVidCtlButton(panel.Get(), "Close", KELVidCtlButton::Type::Check);
  button->Release(); // only the panel holds it now
  button->AddCallback(KELVidCtlButton::CheckStateChangedEvent,
                      [](KELVidWidget &sender, const KELString &, const KELUnicodeString &) { sender.Destroy(); });
  // The panel held the last reference, so the call itself has to keep the button alive until it
  // returns. The raw pointer must not be used after this line.
  EXPECT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_TRUE(panel->GetChildren().empty());
}

TEST(KELVidWidget, MovingAChildTakesItFromItsFormerParent) {
  auto first = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("First"));
  auto second = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Second"));
  auto child = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(first.Get(), "Child"));
  second->AddChild(child.Get());
  EXPECT_TRUE(first->GetChildren().empty());
  EXPECT_EQ(child->GetParent(), second.Get());
  // The second widget has no parent, so it is the top of its own tree.
  EXPECT_EQ(child->GetTopLevel(), second.Get());
  second->AddChild(second.Get()); // itself: refused
  EXPECT_EQ(second->GetChildren().size(), 1u);
}

TEST(KELWidgetsRegistration, ViewTemplatesCreateWidgetsByClassName) {
  for (const char *name :
       {"KELVidWidget", "KELVidGPLabel", "KELVidCtlButton", "KELVidCtlLineEditor", "KELVidCtlListView",
        "KELVidCtlTreeView", "KELVidLayFlow", "KELVidLayGrid", "KELVidFraDialog", "KELVidCtlDlgContainer",
        "KELVidMdlTree", "KELVidMdlCompletionProxy", "KELVidCtlTweakerKELUnicodeString"}) {
    KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance(name);
    // A null result has to stop the test here, since the next lines dereference the pointer.
    ASSERT_TRUE(made) << name;
    EXPECT_TRUE(made->IsA(name));
    if (auto *dialog = dynamic_cast<KELVidFraDialog *>(made.Get()))
      dialog->Destroy();
  }
}

// Properties set in any order, some of them again, read back as last set,
// and the snapshot lists each once.
TEST(KELVidWidget, PropertiesKeepTheLastValueSetWhateverTheOrder) {
  auto widget = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Field"));
  // Value is set three times and ends as 5, Minimum is set twice to the same text, and Title and
  // Refusal are set to empty texts, which must still count as present.
  const std::vector<std::pair<std::string, std::string>> sets = {
      {"Value", "3"},   {"Class", "KELAfrCtlTweakerSpinBox"}, {"Minimum", "0"}, {"Title", ""},
      {"Value", "4"},   {"ValueType", "int"}, {"A", "first"},  {"Zz", "last"},  {"Minimum", "0"},
      {"Masked", "0"},  {"Maximum", "10"},    {"Text", "Four"}, {"Value", "5"}, {"LongHelp", "Longer help"},
      {"ShortHelp", "Help"}, {"Refusal", ""}, {"Representation", "Spin"}, {"A", "again"}};
  std::map<std::string, std::string> expected;
  for (const auto &[name, value] : sets) {
    widget->SetProperty(KELString(name), KELUnicodeString(std::string_view(value)));
    expected[name] = value;
  }
  for (const auto &[name, value] : expected) {
    EXPECT_TRUE(widget->HasProperty(KELString(name))) << name;
    EXPECT_EQ(widget->GetProperty(KELString(name)).ConvertToUTF8(), value) << name;
  }
  // Names must match in full: "Valu" is a prefix of a name that was set, and "Zzz" extends one.
  EXPECT_FALSE(widget->HasProperty("Valu"));
  EXPECT_FALSE(widget->HasProperty("Zzz"));
  // A property that was not set reads as an empty text, even when its name would sort between two
  // that were.
  EXPECT_EQ(widget->GetProperty("B"), KELUnicodeString());
  // The text accessor and the "Text" property are the same value.
  EXPECT_EQ(widget->GetText(), KELUnicodeString("Four"));

  nlohmann::json snapshot;
  widget->WriteSnapshot(snapshot);
  nlohmann::json properties = nlohmann::json::object();
  for (const auto &[name, value] : expected)
    properties[name] = value;
  // Whole objects are compared, so a property the widget added by itself would fail here as well
  // as a missing one.
  EXPECT_EQ(snapshot["properties"], properties);
}

TEST(KELVidWidget, TheSnapshotOfASmallTreeHoldsWhatABrowserDraws) {
  auto window = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Page"));
  auto grid = KELSmartPtr<KELVidLayGrid>::Adopt(new KELVidLayGrid("Grid"));
  window->SetLayout(grid.Get());
  auto label = KELSmartPtr<KELVidGPLabel>::Adopt(new KELVidGPLabel("LineTypeLabel"));
  label->SetText("Line type");
  // Counted from 0, position 5 is the "t" of "type", and the word is 4 characters long.
  ASSERT_EQ(label->SetHighlight(5, 4), S_OK);
  ASSERT_EQ(grid->AddWidget(label.Get(), {0, 0}), S_OK);
  auto lineType = KELSmartPtr<KELVidCtlTweaker>::Adopt(KELVidTweakerKinds::Create("KELAfrCtlTweakerLineType"));
  lineType->SetName("LineType_Style");
  lineType->SetFieldName("LineType_Style");
  // Two labels are given here, yet the snapshot is expected to report a choiceCount of 7, so that
  // count is not the length of this list.
  lineType->SetChoices({"Solid", "Dashed"});
  ASSERT_EQ(lineType->SetValueText("1"), S_OK);
  lineType->SetDimension({100, 21});
  ASSERT_EQ(grid->AddWidget(lineType.Get(), {0, 1}), S_OK);
  auto check = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton("Boolean_Snap", KELVidCtlButton::Type::Check));
  check->SetText("Snap to grid");
  check->SetCheckState(1);
  check->SetEnabled(false);
  // The cell is given as row, column, row span and column span: second row, first column, one row
  // high and two columns wide.
  ASSERT_EQ(grid->AddWidget(check.Get(), {1, 0, 1, 2}), S_OK);
  // The arranged width and the x position checked below come from this layout pass, so it has to
  // run before the snapshot is written.
  window->UpdateLayouts();

  nlohmann::json snapshot;
  window->WriteSnapshot(snapshot);
  // The layout is itself a child of the window, so the cells are one level further down, in the
  // order they were added.
  const nlohmann::json &cells = snapshot["children"][0]["children"];
  ASSERT_EQ(cells.size(), 3u);
  const nlohmann::json &labelEntry = cells[0];
  EXPECT_EQ(labelEntry["class"], "KELVidGPLabel");
  EXPECT_EQ(labelEntry["text"], "Line type");
  EXPECT_EQ(labelEntry["highlights"][0]["start"], 5);
  EXPECT_GT(labelEntry["arrangedWidth"], 0);
  const nlohmann::json &tweakerEntry = cells[1];
  EXPECT_EQ(tweakerEntry["class"], "KELAfrCtlTweakerLineType");
  EXPECT_EQ(tweakerEntry["fieldName"], "LineType_Style");
  EXPECT_EQ(tweakerEntry["value"], "1");
  EXPECT_EQ(tweakerEntry["choices"], nlohmann::json::array({"Solid", "Dashed"}));
  EXPECT_EQ(tweakerEntry["choiceCount"], 7);
  EXPECT_EQ(tweakerEntry["width"], 100);
  EXPECT_EQ(tweakerEntry["grid"]["column"], 1);
  // The second column starts after the first one and one spacing. The label alone sets the width
  // of the first column, as the check button below it spans both.
  EXPECT_EQ(tweakerEntry["x"], labelEntry["arrangedWidth"].get<int>() + grid->GetSpacing());
  const nlohmann::json &checkEntry = cells[2];
  EXPECT_EQ(checkEntry["buttonType"], "check");
  EXPECT_EQ(checkEntry["checkState"], 1);
  EXPECT_EQ(checkEntry["enabled"], false);
  EXPECT_EQ(checkEntry["grid"]["columnSpan"], 2);
  EXPECT_EQ(checkEntry["visible"], true);
}
} // namespace
