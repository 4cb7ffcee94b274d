//===- KELPrefsFrameAnswerViewTest.cpp - The widget tree as an answer carries it -===//
#include "KELPrefsFrameAnswerView.h"
#include "KELPrefsFrameAnswerPatch.h"
#include "KELSmartPtr.h"
#include "KELVidCtlButton.h"
#include "KELVidGPLabel.h"
#include "KELVidWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
using nlohmann::json;

/// A label as the widget snapshot writes it: every key of every widget, and a
/// label's highlights.
json Label(const std::string &name, const std::string &text) {
  return {{"class", "KELVidGPLabel"},
          {"name", name},
          {"text", text},
          {"properties", {{"Text", text}, {"Class", "KELVidWidget"}}},
          {"width", 0},
          {"height", 0},
          {"preferredWidth", 96},
          {"preferredHeight", 14},
          {"arrangedWidth", 96},
          {"arrangedHeight", 14},
          {"x", 4},
          {"y", 0},
          {"visible", true},
          {"enabled", true},
          {"highlights", json::array()},
          {"children", json::array()}};
}

json Compacted(json view) {
  KELPrefsFrameAnswerView::Compact(view);
  return view;
}

/// A page view made from the page template, with one item frame holding a
/// highlighted label; `expanded` null leaves the flag unset.
KELVidWidget *PageView(KELVidWidget *parent, const char *name, const char *expanded) {
  auto *page = new KELVidWidget(parent, name);
  page->SetProperty("ViewTemplate", KELUnicodeString(std::string_view("KELCAfrPreferencePage/Undef")));
  page->SetProperty("Class", KELUnicodeString(std::string_view("KELVidFraFrame")));
  if (expanded)
    page->SetProperty("Expanded", KELUnicodeString(std::string_view(expanded)));
  auto *item = new KELVidWidget(page, std::string(name) + "Item");
  auto *label = new KELVidGPLabel(item, "ItemTitle");
  label->SetText(KELUnicodeString(std::string_view("Size of the sheet")));
  label->SetHighlight(0, 4);
  label->Release();
  item->Release();
  return page;
}

/// The names of the page views in `view` written with children.
void PagesWithContent(const json &view, std::vector<std::string> &names) {
  if (view.value("properties", json::object()).contains("ViewTemplate") && !view["children"].empty())
    names.push_back(view["name"]);
  for (const json &child : view["children"])
    PagesWithContent(child, names);
}
} // namespace

// Of a widget the answer keeps what the browser reads and differs from what
// it takes for a key left out; sizes, positions and other keys go.
TEST(KELPrefsFrameAnswerViewTest, AWidgetKeepsWhatTheBrowserReadsAndIsNotItsDefault) {
  const struct {
    const char *key;
    json value;
    bool kept;
  } cases[] = {
      {"text", "", false},
      {"text", "Size", true},
      {"visible", true, false},
      {"visible", false, true},
      {"enabled", true, false},
      {"enabled", false, true},
      {"checkState", 0, false},
      {"checkState", 1, true},
      {"highlights", json::array(), false},
      {"highlights", json::array({{{"start", 0}, {"length", 2}}}), true},
      {"placeHolderText", "", false},
      {"placeHolderText", "Search", true},
      {"buttonType", "push", true},
      {"arrangedWidth", 96, false},
      {"x", 4, false},
      {"styleSheet", "color: red", false},
      {"grid", {{"row", 1}}, false},
      {"destroyed", true, false},
      {"value", "3", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
    json widget = {{"class", "KELVidWidget"}, {"name", "W"}, {"children", json::array()}};
    widget[c.key] = c.value;
    json compact = Compacted(widget);
    EXPECT_EQ(compact.contains(c.key), c.kept);
    if (c.kept) {
      EXPECT_EQ(compact[c.key], c.value);
    }
    EXPECT_EQ(compact["name"], "W");
    EXPECT_EQ(compact["class"], "KELVidWidget");
  }
}

// Of the properties only the page views' template and expand state and the
// search field's placeholder are read; a widget with none of them has none.
TEST(KELPrefsFrameAnswerViewTest, OnlyThePropertiesTheBrowserReadsAreKept) {
  json page = {{"class", "KELVidWidget"},
               {"name", "Page1"},
               {"properties",
                {{"ViewTemplate", "KELCAfrPreferencePage/Undef"},
                 {"Expanded", "0"},
                 {"Class", "KELVidFraFrame"},
                 {"Layout", "Vertical"},
                 {"PlaceHolder", "Find"}}}};
  EXPECT_EQ(Compacted(page)["properties"],
            (json{{"ViewTemplate", "KELCAfrPreferencePage/Undef"}, {"Expanded", "0"}, {"PlaceHolder", "Find"}}));
  EXPECT_FALSE(Compacted(Label("L", "Size")).contains("properties"));
}

// Every widget of the tree is compacted, each keeps its children in order,
// and a widget written without children gets an empty list.
TEST(KELPrefsFrameAnswerViewTest, TheWholeTreeIsCompactedInOrder) {
  json frame = Label("Frame", "");
  frame["class"] = "KELVidWidget";
  frame["children"] = json::array({Label("A", "First"), Label("B", "")});
  frame["children"][1]["visible"] = false;
  frame["children"][1]["children"].push_back(Label("C", "Inner"));
  json root = {{"class", "KELVidWidget"}, {"name", "Window"}, {"children", json::array({frame})}};
  root["children"].push_back({{"class", "KELVidWidget"}, {"name", "Bare"}});
  const json expected = {
      {"class", "KELVidWidget"},
      {"name", "Window"},
      {"children",
       {{{"class", "KELVidWidget"},
         {"name", "Frame"},
         {"children",
          {{{"class", "KELVidGPLabel"}, {"name", "A"}, {"text", "First"}, {"children", json::array()}},
           {{"class", "KELVidGPLabel"},
            {"name", "B"},
            {"visible", false},
            {"children",
             {{{"class", "KELVidGPLabel"}, {"name", "C"}, {"text", "Inner"}, {"children", json::array()}}}}}}}},
        {{"class", "KELVidWidget"}, {"name", "Bare"}, {"children", json::array()}}}}};
  EXPECT_EQ(Compacted(root), expected);
  for (json other : {json(), json::array({Label("A", "x")}), json("text")})
    EXPECT_EQ(Compacted(other), other) << "what is no widget stays as it is";
}

// A key that goes back to the value the browser takes for its absence is
// dropped by the patch between the two compact trees: a search's highlights
// cleared, a hidden widget shown again, a text emptied all reach the browser.
TEST(KELPrefsFrameAnswerViewTest, AKeyBackToItsDefaultIsDroppedByThePatch) {
  json before = Label("Size", "Size");
  before["highlights"] = json::array({{{"start", 0}, {"length", 2}}});
  before["visible"] = false;
  json after = Label("Size", "");
  const json compactBefore = Compacted(before), compactAfter = Compacted(after);
  json patch = KELPrefsFrameAnswerPatch::Diff(compactBefore, compactAfter);
  std::vector<std::string> dropped = patch.value("drop", std::vector<std::string>());
  std::sort(dropped.begin(), dropped.end());
  EXPECT_EQ(dropped, (std::vector<std::string>{"highlights", "text", "visible"}));
  json patched = compactBefore;
  ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(patched, patch));
  EXPECT_EQ(patched, compactAfter);
}

// Writing the widget tree in the answers' form gives what compacting its
// shown snapshot gives once the folded page views are emptied: unfolded
// ("1", "true"), folded ("0", no flag), below a hidden widget, beside a
// control and a label, which write keys of their kind.
TEST(KELPrefsFrameAnswerViewTest, WritingTheTreeEqualsCompactingItsSnapshotWithFoldedPagesEmptied) {
  auto window = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Window"));
  window->SetProperty("Title", KELUnicodeString(std::string_view("Preferences")));
  auto *toggle = new KELVidCtlButton(window.Get(), "Toggle", KELVidCtlButton::Type::Check);
  toggle->HandleUserInput("SetCheckState", KELUnicodeString(std::string_view("1")));
  toggle->Release();
  auto *container = new KELVidWidget(window.Get(), "Pages");
  for (auto [name, expanded] :
       {std::pair<const char *, const char *>{"Open", "1"}, {"OpenToo", "true"}, {"Shut", "0"}, {"Unflagged", nullptr}})
    PageView(container, name, expanded)->Release();
  auto *hidden = new KELVidWidget(container, "Hidden");
  hidden->SetVisible(false);
  PageView(hidden, "Behind", "1")->Release();
  hidden->Release();
  auto *disabled = new KELVidWidget(container, "Disabled");
  disabled->SetEnabled(false);
  disabled->SetText(KELUnicodeString(std::string_view("Off")));
  PageView(disabled, "Inner", "0")->Release();
  disabled->Release();
  container->Release();
  auto *title = new KELVidGPLabel(window.Get(), "Title");
  title->SetText(KELUnicodeString(std::string_view("All settings")));
  title->Release();

  json snapshot;
  window->WriteShownSnapshot(snapshot);
  std::function<void(json &)> emptyFolded = [&](json &view) {
    const json properties = view.value("properties", json::object());
    const std::string flag = properties.value("Expanded", "");
    if (properties.value("ViewTemplate", "").rfind("KELCAfrPreferencePage/", 0) == 0 && flag != "1" && flag != "true")
      view["children"] = json::array();
    for (json &child : view["children"])
      emptyFolded(child);
  };
  emptyFolded(snapshot);
  json written;
  KELPrefsFrameAnswerView::Write(*window, written);
  EXPECT_EQ(written, Compacted(snapshot));
  std::vector<std::string> withContent;
  PagesWithContent(written, withContent);
  EXPECT_EQ(withContent, (std::vector<std::string>{"Open", "OpenToo"}));
  ASSERT_EQ(written["children"][0]["checkState"], 1) << "the control writes the keys of its kind";
}
