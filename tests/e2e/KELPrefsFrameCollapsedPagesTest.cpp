//===- KELPrefsFrameCollapsedPagesTest.cpp - Content of folded pages left out -===//
#include "KELPrefsFrameCollapsedPages.h"

#include "KELCAfrComponentServices.h"
#include "KELICAfrComponent.h"
#include "KELPrefsFrameLibrary.h"
#include "KELSYPValue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace {
using nlohmann::json;

json Item(const std::string &name) {
  return {{"name", name}, {"visible", true}, {"children", json::array()}, {"model", {{"class", "KELAfrPrefItem"}}}};
}

json Page(const std::string &name, const std::string &modelName, bool visible = true) {
  return {{"name", name},
          {"visible", visible},
          {"model", {{"class", "KELCAfrPreferencePage"}, {"name", modelName}}},
          {"children", json::array({Item("S0"), Item("S1")})}};
}

json PageView(const std::string &name, const char *expanded) {
  return {{"name", name},
          {"visible", true},
          {"properties", {{"ViewTemplate", "KELCAfrPreferencePage/Undef"}, {"Expanded", expanded}}},
          {"children", json::array({{{"name", "S0"}, {"children", json::array()}}})}};
}

/// A window of a container holding an unfolded page "Open", a folded one
/// "Shut" (its view named after the page component, not its model), one
/// "Bare" without any view, a hidden folded one "Gone" and a page that failed
/// to load; a tree node named "Shut" whose view is no page view comes first.
json Window() {
  json broken = {{"name", "Broken"},
                 {"visible", true},
                 {"properties", {{"PageLoadError", "Broken.xml:3:1: bad"}}},
                 {"children", json::array({Item("S0")})}};
  json container = {{"name", "Pages"},
                    {"visible", true},
                    {"children", json::array({Page("OpenComID", "Open"), Page("Shut", "ShutModel"),
                                              Page("BareComID", "Bare"), Page("GoneComID", "Gone", false), broken})}};
  json component = {{"name", "Window"}, {"visible", true}, {"children", json::array({container})}};
  json tree = {{"name", "Shut"}, {"visible", true}, {"properties", json::object()}, {"children", json::array()}};
  json view = {{"name", "Window"},
               {"visible", true},
               {"children", json::array({tree, PageView("Open", "1"), PageView("Shut", "0"), PageView("Gone", "0")})}};
  json controls = json::object();
  for (const char *page : {"OpenComID", "Shut", "BareComID", "GoneComID"})
    for (const char *item : {"S0", "S1"})
      controls[std::string("Pages/") + page + "/" + item] = {{"instance", "I"}, {"component", json::object()}};
  controls["Pages/ShutOther/S0"] = {{"instance", "J"}};
  return {{"component", component}, {"view", view}, {"controls", controls}};
}

const json &ChildNamed(const json &node, const std::string &name) {
  for (const json &child : node["children"])
    if (child["name"] == name)
      return child;
  static const json none;
  return none;
}
} // namespace

// A shown folded page keeps its header (name, model, visibility) and loses
// its items, its page view's children and its items' controls; an unfolded
// page, a hidden one (written as it is hidden) and a broken one keep theirs.
TEST(KELPrefsFrameCollapsedPagesTest, AFoldedPageIsWrittenWithoutItsContent) {
  const json before = Window();
  json snapshot = before;
  KELPrefsFrameCollapsedPages::LeaveOut(snapshot);
  const json &pages = snapshot["component"]["children"][0];
  const json &oldPages = before["component"]["children"][0];
  const struct {
    const char *page;
    bool keepsContent;
  } cases[] = {{"OpenComID", true}, {"Shut", false}, {"BareComID", false}, {"GoneComID", true}, {"Broken", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    json page = ChildNamed(pages, c.page);
    const json &old = ChildNamed(oldPages, c.page);
    ASSERT_TRUE(page.is_object());
    if (c.keepsContent) {
      EXPECT_EQ(page, old);
    } else {
      EXPECT_TRUE(page["children"].empty());
      page["children"] = old["children"];
      EXPECT_EQ(page, old) << "the page's header changed";
    }
    for (const char *item : {"S0", "S1"}) {
      const std::string chain = std::string("Pages/") + c.page + "/" + item;
      EXPECT_EQ(snapshot["controls"].contains(chain), c.keepsContent && before["controls"].contains(chain)) << chain;
    }
  }
  // A control whose chain only begins with a folded page's name stays.
  EXPECT_TRUE(snapshot["controls"].contains("Pages/ShutOther/S0"));
  const json &views = snapshot["view"]["children"];
  EXPECT_EQ(views[0], before["view"]["children"][0]) << "the tree node named like a page is no page view";
  EXPECT_EQ(views[1], before["view"]["children"][1]) << "the unfolded page's view";
  EXPECT_TRUE(views[2]["children"].empty()) << "the folded page's view";
  EXPECT_EQ(views[2]["properties"], before["view"]["children"][2]["properties"]) << "its expand state stays told";
  EXPECT_EQ(views[3], before["view"]["children"][3]) << "the hidden page's view";
}

// The flag as the browser reads it: "1" and "true" unfold, anything else folds.
TEST(KELPrefsFrameCollapsedPagesTest, ThePageViewsFlagTellsWhetherAPageIsFolded) {
  const struct {
    const char *flag;
    bool folded;
  } cases[] = {{"1", false}, {"true", false}, {"0", true}, {"false", true}, {"", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.flag);
    json snapshot = Window();
    snapshot["view"]["children"][1]["properties"]["Expanded"] = c.flag;
    KELPrefsFrameCollapsedPages::LeaveOut(snapshot);
    EXPECT_EQ(ChildNamed(snapshot["component"]["children"][0], "OpenComID")["children"].empty(), c.folded);
    EXPECT_EQ(snapshot["controls"].contains("Pages/OpenComID/S0"), !c.folded);
  }
}

// A page view nested in a folded page view is emptied with it, safely.
TEST(KELPrefsFrameCollapsedPagesTest, NestedPageViewsAreEmptiedWithTheirHolder) {
  json snapshot = Window();
  json inner = PageView("Bare", "0");
  snapshot["view"]["children"][2]["children"].push_back(inner);
  KELPrefsFrameCollapsedPages::LeaveOut(snapshot);
  EXPECT_TRUE(snapshot["view"]["children"][2]["children"].empty());
  EXPECT_TRUE(ChildNamed(snapshot["component"]["children"][0], "BareComID")["children"].empty());
}

// Input that is no snapshot is left as it is.
TEST(KELPrefsFrameCollapsedPagesTest, AnythingElseIsLeftAlone) {
  for (json value : {json(), json::array({1}), json{{"component", 3}}, json{{"view", nullptr}}}) {
    const json before = value;
    KELPrefsFrameCollapsedPages::LeaveOut(value);
    EXPECT_EQ(value, before);
  }
}

namespace {
std::string FoldedPagesFixture() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (std::filesystem::path(data ? data : ".") / "fixtures" / "FoldedPages.xml").string();
}

/// The page views of the fixture's window, each unfolded as `expanded` says;
/// "Inner" sits in "Open"'s view, and "Bare" has none.
json FixtureViews(const std::map<std::string, const char *> &expanded) {
  json view = {{"name", "FoldedWindow"}, {"visible", true}, {"children", json::array()}};
  for (const char *page : {"Open", "Shut", "Gone", "Deep"})
    view["children"].push_back(PageView(page, expanded.count(page) ? expanded.at(page) : "0"));
  view["children"][0]["children"].push_back(PageView("Inner", expanded.count("Inner") ? expanded.at("Inner") : "0"));
  return view;
}

json Controls() {
  json controls = json::object();
  for (const char *item : {"Pages/OpenComID/S0", "Pages/OpenComID/InnerComID/S1", "Pages/Shut/S0", "Pages/BareComID/S0",
                           "Pages/GoneComID/S0", "Pages/Broken/S0", "Pages/Group/DeepComID/S0"})
    controls[item] = {{"instance", "I"}};
  return controls;
}
} // namespace

// The components' snapshot written without the folded pages' items is, once
// LeaveOut has run over both, the very snapshot written whole: on pages
// folded and unfolded, hidden, failed to load, in a group and inside a page.
TEST(KELPrefsFrameCollapsedPagesTest, WritingFoldedPagesWithoutTheirItemsGivesWhatLeaveOutLeaves) {
  // The page and item model classes are the library's.
  static KELPrefsFrameLibrary library;
  std::string error;
  ASSERT_TRUE(library.IsLoaded() || library.Load(KEL_PREFS_FRAME_LIBRARY, error)) << error;
  KELICAfrComponent *made = nullptr;
  ASSERT_GE(KELCAfrComponentServices::KELCAfrInstantiateComponent(FoldedPagesFixture(), "FoldedWindow",
                                                                  "FoldedTestWindow", &made),
            0)
      << KELCAfrComponentServices::GetLastError();
  auto window = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  KELSmartPtr<KELICAfrComponent> pages = window->FindChild("Pages");
  ASSERT_TRUE(pages);
  pages->FindChild("GoneComID")->SetVisibility(false);
  ASSERT_GE(pages->FindChild("Broken")->SetProperty("PageLoadError", KELSYPValue::String("Broken.xml:3:1: bad")), 0);
  ASSERT_TRUE(window->GetImplementation());

  const struct {
    const char *name;
    std::map<std::string, const char *> expanded;
    std::vector<std::string> leftOutByTheWriter;
  } cases[] = {
      {"all folded", {}, {"OpenComID", "Shut", "BareComID", "Group/DeepComID"}},
      {"open unfolded", {{"Open", "1"}}, {"Shut", "BareComID", "Group/DeepComID"}},
      {"open and inner unfolded", {{"Open", "true"}, {"Inner", "1"}}, {"Shut", "BareComID", "Group/DeepComID"}},
      {"every view unfolded", {{"Open", "1"}, {"Shut", "1"}, {"Gone", "1"}, {"Deep", "1"}}, {"BareComID"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    json whole = {{"view", FixtureViews(c.expanded)}, {"controls", Controls()}};
    window->WriteShownSnapshot(whole["component"]);
    KELPrefsFrameCollapsedPages::LeaveOut(whole);

    json direct = {{"view", FixtureViews(c.expanded)}, {"controls", Controls()}};
    window->GetImplementation()->WriteShownSnapshot(direct["component"],
                                                    KELPrefsFrameCollapsedPages::ChildrenChoice(direct["view"]));
    const json &writtenPages = direct["component"]["children"][0];
    for (const std::string &path : c.leftOutByTheWriter) {
      const json *page = &writtenPages;
      for (std::size_t at = 0, next; at != std::string::npos; at = next == std::string::npos ? next : next + 1) {
        next = path.find('/', at);
        page = &ChildNamed(*page, path.substr(at, next == std::string::npos ? std::string::npos : next - at));
      }
      EXPECT_TRUE(page->is_object() && (*page)["children"].empty()) << path << " written with its items";
    }
    EXPECT_FALSE(ChildNamed(writtenPages, "Broken")["children"].empty()) << "a page that failed to load is drawn whole";
    KELPrefsFrameCollapsedPages::LeaveOut(direct);
    EXPECT_EQ(direct.dump(), whole.dump());
  }
  KELCAfrComponentServices::KELCAfrDeleteComponent("FoldedTestWindow");
}
