//===- KELPrefsFrameAnswerViewTest.cpp - The widget tree as an answer carries it -===//
#include "KELPrefsFrameAnswerView.h"
#include "KELPrefsFrameAnswerPatch.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    if (c.kept)
      EXPECT_EQ(compact[c.key], c.value);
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
