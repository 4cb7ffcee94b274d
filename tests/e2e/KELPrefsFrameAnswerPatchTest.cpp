//===- KELPrefsFrameAnswerPatchTest.cpp - What changed between two answers -===//
#include "KELPrefsFrameAnswerPatch.h"

#include <gtest/gtest.h>

namespace {
using nlohmann::json;

json Node(const std::string &name, json own = json::object(), json children = json::array()) {
  own["name"] = name;
  own["children"] = std::move(children);
  return own;
}

// A window of a few levels, as a snapshot holds it: named nodes with children.
json Window() {
  json items = json::array();
  for (int i = 0; i < 6; ++i)
    items.push_back(Node("Item" + std::to_string(i), {{"value", i}}));
  return {{"open", true},
          {"texts", {{"Ok", "OK"}}},
          {"snapshot",
           {{"component", Node("Window", {{"visible", true}},
                               {Node("Tree", {{"selected", "General"}}), Node("Page", {{"visible", true}}, items),
                                Node("Toolbar", {{"buttons", {"Ok", "Close"}}})})},
            {"controls", {{"Page/Item0", {{"instance", "InstanceName1"}}}}}}}};
}

json &Items(json &window) { return window["snapshot"]["component"]["children"][1]["children"]; }
} // namespace

// Whatever changed, the patch turns the old model into the new one.
TEST(KELPrefsFrameAnswerPatch, APatchTurnsTheOldModelIntoTheNew) {
  struct Case {
    const char *what;
    std::function<void(json &)> change;
  };
  const Case cases[] = {
      {"nothing", [](json &) {}},
      {"a value deep down", [](json &w) { Items(w)[3]["value"] = "three"; }},
      {"a child added in the middle", [](json &w) { Items(w).insert(Items(w).begin() + 2, Node("New")); }},
      {"a child removed", [](json &w) { Items(w).erase(Items(w).begin() + 4); }},
      {"children reordered", [](json &w) { std::swap(Items(w)[0], Items(w)[5]); }},
      {"two children of one name",
       [](json &w) {
         Items(w).push_back(Node("Item1", {{"value", 7}}));
       }},
      {"a key added and one dropped",
       [](json &w) {
         w["snapshot"]["controls"].erase("Page/Item0");
         w["snapshot"]["controls"]["Page/Item2"] = {{"instance", "InstanceName2"}};
       }},
      {"a list of texts", [](json &w) { w["snapshot"]["component"]["children"][2]["buttons"] = {"Close"}; }},
      {"a type", [](json &w) { w["snapshot"] = nullptr; }},
      {"all children gone", [](json &w) { Items(w) = json::array(); }},
      {"a number kept, its kind changed", [](json &w) { Items(w)[0]["value"] = 0.0; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    json before = Window(), after = Window();
    c.change(after);
    json patch = KELPrefsFrameAnswerPatch::Diff(before, after);
    json model = before;
    ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(model, patch)) << patch.dump();
    EXPECT_EQ(model, after) << patch.dump();
  }
}

// What did not change stays out of the patch: siblings of a changed node
// come as kept indexes, and nothing at all is an empty patch.
TEST(KELPrefsFrameAnswerPatch, APatchHoldsOnlyWhatChanged) {
  json before = Window(), after = Window();
  EXPECT_EQ(KELPrefsFrameAnswerPatch::Diff(before, after), json::object());
  // Read back from its text, a whole number comes unsigned: the same value.
  EXPECT_EQ(KELPrefsFrameAnswerPatch::Diff(json::parse(before.dump()), after), json::object());
  EXPECT_EQ(KELPrefsFrameAnswerPatch::Diff(json::from_cbor(json::to_cbor(before)), after), json::object());

  Items(after)[3]["value"] = "three";
  json expected = json::parse(R"({"keys": {"snapshot": {"keys": {"component": {"keys": {"children": {"items": [
      0,
      {"at": 1, "patch": {"keys": {"children": {"items": [
          [0, 3], {"at": 3, "patch": {"keys": {"value": {"set": "three"}}}}, [4, 2]]}}}},
      2]}}}}}}})");
  EXPECT_EQ(KELPrefsFrameAnswerPatch::Diff(before, after), expected);

  // A child added keeps its siblings by index and only the new one is sent whole.
  json added = Window();
  Items(added).insert(Items(added).begin() + 2, Node("New"));
  json patch = KELPrefsFrameAnswerPatch::Diff(Window(), added);
  const json &entries = patch["keys"]["snapshot"]["keys"]["component"]["keys"]["children"]["items"][1]["patch"]["keys"]
                             ["children"]["items"];
  EXPECT_EQ(entries, json::array({json::array({0, 2}), {{"set", Node("New")}}, json::array({2, 4})}));
}

// A patch that does not fit the model is refused, not half-guessed.
TEST(KELPrefsFrameAnswerPatch, APatchThatDoesNotFitTheModelIsRefused) {
  const struct {
    const char *what;
    json patch;
  } cases[] = {
      {"not an object", json::array()},
      {"an unknown operation", {{"move", 1}}},
      {"a key it lacks patched", {{"keys", {{"missing", {{"keys", json::object()}}}}}}},
      {"a key it lacks dropped", {{"drop", {"missing"}}}},
      {"items of what is no list", {{"keys", {{"open", {{"items", {0}}}}}}}},
      {"an index past the list",
       {{"keys", {{"snapshot", {{"keys", {{"component", {{"keys", {{"children", {{"items", {0, 3}}}}}}}}}}}}}}}},
      {"a kept run past the list",
       {{"keys",
         {{"snapshot", {{"keys", {{"component", {{"keys", {{"children", {{"items", {json::array({1, 5})}}}}}}}}}}}}}}}},
      {"a negative index",
       {{"keys", {{"snapshot", {{"keys", {{"component", {{"keys", {{"children", {{"items", {-1}}}}}}}}}}}}}}}},
      {"a malformed entry",
       {{"keys", {{"snapshot", {{"keys", {{"component", {{"keys", {{"children", {{"items", {"Tree"}}}}}}}}}}}}}}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    json model = Window();
    EXPECT_FALSE(KELPrefsFrameAnswerPatch::Apply(model, c.patch)) << c.patch.dump();
  }
}

// A node hidden since the last answer keeps the children the client holds,
// and so do the controls of its items; a shown node gets what it has now.
TEST(KELPrefsFrameAnswerPatch, AHiddenNodeKeepsWhatTheClientHolds) {
  json before = {{"snapshot",
                  {{"component", Node("Window", {{"visible", true}},
                                      {Node("Old", {{"visible", true}}, {Node("Item", {{"value", 1}})}),
                                       Node("Shown", {{"visible", true}}, {Node("Item", {{"value", 2}})}),
                                       Node("Gone", {{"visible", true}}, {Node("Item")})})},
                   {"controls", {{"Old/Item", 1}, {"Shown/Item", 2}, {"Gone/Item", 4}}}}}};
  json after = {{"snapshot",
                 {{"component", Node("Window", {{"visible", true}},
                                     {Node("Old", {{"visible", false}}),
                                      Node("Shown", {{"visible", true}}, {Node("Item", {{"value", 3}})}),
                                      Node("New", {{"visible", false}})})},
                  {"controls", {{"Shown/Item", 3}}}}}};
  json model = before;
  ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(model, KELPrefsFrameAnswerPatch::DiffShown(before, after)));
  const json &children = model["snapshot"]["component"]["children"];
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0]["visible"], false);
  EXPECT_EQ(children[0]["children"], before["snapshot"]["component"]["children"][0]["children"]);
  EXPECT_EQ(children[1], after["snapshot"]["component"]["children"][1]);
  EXPECT_EQ(children[2], after["snapshot"]["component"]["children"][2]);
  EXPECT_EQ(model["snapshot"]["controls"], json({{"Old/Item", 1}, {"Shown/Item", 3}}));
  // Without the rules of a shown model, the patch gives the new model itself.
  model = before;
  ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(model, KELPrefsFrameAnswerPatch::Diff(before, after)));
  EXPECT_EQ(model, after);
}
