//===- KELPrefsFrameHiddenPartsTest.cpp - Hidden parts of a held model, kept as bytes -===//
#include "KELPrefsFrameHiddenParts.h"
#include "KELPrefsFrameAnswerPatch.h"
#include "KELPrefsFrameHiddenChains.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using nlohmann::json;

json Node(const std::string &name, bool visible, json children = json::array(), json own = json::object()) {
  own["name"] = name;
  own["visible"] = visible;
  own["children"] = std::move(children);
  return own;
}

json Items(const std::string &prefix, int value) {
  json items = json::array();
  for (int i = 0; i < 3; ++i)
    items.push_back(Node(prefix + std::to_string(i), true, json::array(), {{"value", value + i}, {"x", 1.5 * i}}));
  return items;
}

/// The model a client holds after it showed pages A and B of a window, with
/// `shown` the page shown now: the other one is hidden and keeps its content.
json Held(const std::string &shown) {
  json pages = json::array({Node("A", shown == "A", Items("Item", 1)), Node("B", shown == "B", Items("Item", 10))});
  json views =
      json::array({Node("ViewA", shown == "A", Items("Label", 2)), Node("ViewB", shown == "B", Items("Label", 20))});
  return {{"open", true},
          {"snapshot",
           {{"component", Node("Window", true, {Node("Pages", true, pages)})},
            {"view", Node("Frame", true, views)},
            {"controls",
             {{"Pages/A/Item0", {{"instance", "InstanceName1"}, {"fields", {1, 2}}}},
              {"Pages/B/Item0", {{"instance", "InstanceName2"}, {"fields", {3, 4}}}}}}}}};
}

/// The same window written as shown: a hidden page without content nor controls.
json Shown(const std::string &shown) {
  json model = Held(shown);
  for (json *tree : {&model["snapshot"]["component"]["children"][0], &model["snapshot"]["view"]})
    for (json &page : (*tree)["children"])
      if (!page["visible"].get<bool>())
        page["children"] = json::array();
  model["snapshot"]["controls"].erase(shown == "A" ? "Pages/B/Item0" : "Pages/A/Item0");
  return model;
}

/// `model` packed by a session that found it so in two answers in a row.
void PackHiddenTwice(json &model) {
  KELPrefsFrameHiddenParts parts;
  parts.Pack(model);
  parts.Pack(model);
}

/// The model with every packed part read back, however deep.
json Unpacked(const json &model) {
  json value = KELPrefsFrameHiddenParts::Unpacked(model);
  if (value.is_structured())
    for (json &inner : value)
      inner = Unpacked(inner);
  return value;
}

bool HasBytes(const json &value) {
  if (value.is_binary())
    return true;
  if (value.is_structured())
    for (const json &inner : value)
      if (HasBytes(inner))
        return true;
  return false;
}
} // namespace

// Only what is hidden is packed: the hidden page's content, its widgets' and
// the control of its item, once they were hidden in two answers in a row;
// what is shown stays as it is.
TEST(KELPrefsFrameHiddenParts, PacksWhatIsHiddenAndNothingShown) {
  json model = Held("A");
  KELPrefsFrameHiddenParts parts;
  parts.Pack(model);
  EXPECT_FALSE(HasBytes(model)) << "a part hidden in one answer only is not packed yet";
  parts.Pack(model);
  const json &snapshot = model["snapshot"];
  const json &pages = snapshot["component"]["children"][0]["children"];
  EXPECT_FALSE(HasBytes(pages[0])) << "the page shown";
  EXPECT_TRUE(pages[1]["children"].is_binary());
  EXPECT_EQ(pages[1]["name"], "B") << "a hidden page keeps its own data as it is";
  EXPECT_FALSE(HasBytes(snapshot["view"]["children"][0]));
  EXPECT_TRUE(snapshot["view"]["children"][1]["children"].is_binary());
  EXPECT_FALSE(HasBytes(snapshot["controls"]["Pages/A/Item0"]));
  EXPECT_TRUE(snapshot["controls"]["Pages/B/Item0"].is_binary());
  EXPECT_EQ(Unpacked(model), Held("A")) << "packed parts read back to what they were";
  json again = model;
  parts.Pack(again);
  EXPECT_EQ(again, model) << "what is packed is not packed again";
  // Pages shown in turn, each hidden for one answer only: nothing is packed.
  KELPrefsFrameHiddenParts inTurn;
  for (const char *shown : {"A", "B", "A", "B"}) {
    json flip = Held(shown);
    inTurn.Pack(flip);
    EXPECT_FALSE(HasBytes(flip)) << "page " << shown << " shown";
  }
}

// A patch against a model whose hidden parts are packed is the patch against
// the model as it was, byte for byte, and applies to the same model.
TEST(KELPrefsFrameHiddenParts, APatchOfAPackedModelIsThePatchOfTheModel) {
  struct Case {
    const char *what;
    std::function<void(json &)> change;
  };
  const Case cases[] = {
      {"the hidden page shown again as it was", [](json &) {}},
      {"shown again with a value changed inside",
       [](json &m) { m["snapshot"]["component"]["children"][0]["children"][1]["children"][2]["value"] = 99; }},
      {"shown again with a widget moved",
       [](json &m) { m["snapshot"]["view"]["children"][1]["children"][0]["x"] = 7.25; }},
      {"shown again with its control changed",
       [](json &m) { m["snapshot"]["controls"]["Pages/B/Item0"]["fields"] = {5}; }},
      {"shown again with an item gone",
       [](json &m) {
         json &items = m["snapshot"]["component"]["children"][0]["children"][1]["children"];
         items.erase(items.begin());
       }},
      {"its control gone", [](json &m) { m["snapshot"]["controls"].erase("Pages/B/Item0"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    json after = Shown("B");
    c.change(after);
    json plain = Held("A"), packed = Held("A");
    PackHiddenTwice(packed);
    json patch = KELPrefsFrameAnswerPatch::DiffShown(plain, after);
    EXPECT_EQ(KELPrefsFrameAnswerPatch::DiffShown(packed, after).dump(), patch.dump());
    ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(plain, patch));
    ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(packed, patch));
    EXPECT_EQ(Unpacked(packed), plain);
  }
}

// A page shown again unchanged stays packed; hidden again, nothing more is
// packed; a part changed while shown is read back, then packed when hidden.
TEST(KELPrefsFrameHiddenParts, APartShownAgainUnchangedStaysPacked) {
  json held = Held("A");
  PackHiddenTwice(held);
  ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(held, KELPrefsFrameAnswerPatch::DiffShown(held, Shown("B"))));
  auto pageB = [&]() -> const json & { return held["snapshot"]["component"]["children"][0]["children"][1]; };
  EXPECT_TRUE(pageB()["visible"].get<bool>());
  EXPECT_TRUE(pageB()["children"].is_binary()) << "unchanged, the page shown again was not read back";
  json changed = Shown("B");
  changed["snapshot"]["component"]["children"][0]["children"][1]["children"][0]["value"] = 5;
  ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(held, KELPrefsFrameAnswerPatch::DiffShown(held, changed)));
  EXPECT_TRUE(pageB()["children"].is_array());
  EXPECT_EQ(pageB()["children"][0]["value"], 5);
  ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(held, KELPrefsFrameAnswerPatch::DiffShown(held, Shown("A"))));
  PackHiddenTwice(held);
  EXPECT_TRUE(pageB()["children"].is_binary());
  EXPECT_EQ(KELPrefsFrameAnswerPatch::DiffShown(held, changed).dump(),
            KELPrefsFrameAnswerPatch::DiffShown(Unpacked(held), changed).dump());
}

// An item is inside a hidden component when any component above it is
// hidden, whatever the order the items ask in.
TEST(KELPrefsFrameHiddenChains, TellsTheItemsBelowAHiddenComponent) {
  const json components = Node("Window", true,
                               {Node("Shown", true, {Node("Item", true), Node("Inner", false, {Node("Item", true)})}),
                                Node("Hidden", false, {Node("Deep", true, {Node("Item", true)})}), Node("Twice", false),
                                Node("Twice", true, {Node("Item", true)})});
  const struct {
    const char *chain;
    bool inside;
  } cases[] = {
      {"Shown/Item", false},         {"Shown/Inner/Item", true}, {"Hidden/Deep/Item", true},
      {"Hidden/Item", true},         {"Shown", false},           {"Missing/Item", false},
      {"Shown/Missing/Item", false}, {"Twice/Item", false},      {"Shown/Inner/Item", true},
  };
  KELPrefsFrameHiddenChains hidden(components);
  for (const auto &c : cases)
    EXPECT_EQ(hidden.IsInsideHidden(c.chain), c.inside) << c.chain;
}
