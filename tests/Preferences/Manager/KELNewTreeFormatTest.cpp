//===- KELNewTreeFormatTest.cpp - The new tree format and the search layout -===//
#include "KELManagerTestInstallation.h"

#include "KELAfrModelRoot.h"
#include "KELCAfrEventSeam.h"
#include "KELICAfrComponent.h"
#include "KELICAfrList.h"
#include "KELPlatformQueries.h"
#include "KELScopedFeatureSwitches.h"
#include "KELSysSettingRepository.h"

#include <nlohmann/json.hpp>

namespace {
using Manager = KELCAfrPreferencesManager;
using List = KELListValKELString;

// In the search layout FormVertical is the outermost level, unlike in the plain window. The chain
// uses "/" for the event seam and for HasNode, while paths from GetDefaultTreePath use "\\".
const char *kSearchMainChain =
    "FormVertical/FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree1/MainPreferences";

// One string shows the order and any repeated entry at once when a comparison fails.
std::string Join(const List &list) {
  std::string joined;
  for (const KELString &entry : list)
    joined += (joined.empty() ? "" : ", ") + entry.Str();
  return joined;
}

// Tells that a component exists at the chain, not that it is visible. The manager must have a
// window.
bool HasNode(Manager *manager, const std::string &chain) {
  return static_cast<bool>(manager->GetComponentFromPath(manager->GetWindow(), KELString(chain), '/'));
}

/// The manager's installation with the switches of the new tree format and
/// the search layout on, for the whole test: the manager reads them as it builds.
class KELNewTreeFormatTest : public KELManagerTest {
  // As a member this is set before SetUp runs and released after TearDown, so the manager is built
  // and destroyed under the same switches.
  KELScopedFeatureSwitches _switches{
      {"MePreferenceNewTreeFormat", 1}, {"MEPREFERENCES_SEARCH", 1}, {"MePreferenceExpandAllAppPreferencePages", 1}};
};

// Guards the other tests: if a switch did not take effect, this fails with a plain cause instead
// of odd layouts elsewhere.
TEST_F(KELNewTreeFormatTest, TheSwitchesOfTheTestAreOn) {
  ASSERT_NE(IsNewRecordVersion("MePreferenceNewTreeFormat", 1), 0);
  ASSERT_NE(IsNewRecordVersion("MEPREFERENCES_SEARCH", 1), 0);
}

TEST_F(KELNewTreeFormatTest, TheNodeKeyListsPagesThatTheComponentFoldersHold) {
  Manager *manager = Manager::GetPreferencesManager();
  // The node name loses its space and its hyphen becomes "_" to form the key PartDesign_2. Page
  // "2_NewB.xml" comes first by its number; a page without one follows.
  EXPECT_EQ(Join(manager->GetPageListAtPath("MainPreferences\\Part Design-2")), "2_NewB.xml, NewA.xml")
      << "listed once, in position order, without the page no folder holds";
  // Listing pages fills this map as a side effect. Presence is tested with count, because the
  // index operator would insert a missing page and spoil the later checks.
  auto &keymap = Manager::GetPathKeymap();
  ASSERT_TRUE(keymap.count("NewA.xml"));
  EXPECT_EQ(keymap["NewA.xml"], KELUnicodeString("MainPreferences.PartDesign_2"));
  EXPECT_EQ(keymap["2_NewB.xml"], KELUnicodeString("MainPreferences.PartDesign_2"));
  EXPECT_FALSE(keymap.count("Missing.xml"));
}

TEST_F(KELNewTreeFormatTest, BothTreeFormatsListAPageOnce) {
  Manager *manager = Manager::GetPreferencesManager();
  // Records NewA.xml under PartDesign_2 first, so that the listing of General below has an entry
  // to replace.
  manager->FormPageListAtPath("MainPreferences\\Part Design-2");
  // Numbers are compared by value, so 5_E.xml stands before 10_D.xml; names without a number come
  // last.
  const char *expected = "1_C.xml, 2_B.xml, 5_E.xml, 10_D.xml, A.xml, NewA.xml";
  EXPECT_EQ(Join(manager->GetPageListAtPath("MainPreferences\\General")), expected);
  EXPECT_EQ(Join(manager->GetPageListAtPath("MainPreferences\\General\\")), expected)
      << "one trailing separator is dropped";
  EXPECT_EQ(Manager::GetPathKeymap()["NewA.xml"], KELUnicodeString("MainPreferences.General"))
      << "a later listing replaces the node of a page";
  EXPECT_FALSE(Manager::GetPathKeymap().count("A.xml"))
      << "listed names are looked up at the top of the component folders";
}

TEST_F(KELNewTreeFormatTest, BuildPublishesTheFormatAndPlacesAddOnsInTheSearchLayout) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager->GetWindow(), nullptr);
  KELString value;
  ASSERT_EQ(KELCAfrVariablesServices::GetGlobalVariable("$MePreferenceNewTreeFormat", value), S_OK);
  EXPECT_EQ(value, "1");
  EXPECT_TRUE(manager->GetDefaultTreePath("MainPreferences").StartsWith("FormVertical\\"));
  EXPECT_TRUE(HasNode(manager, std::string(kSearchMainChain) + "/Profile")) << "the new tree tab is shown";
  EXPECT_TRUE(HasNode(manager, std::string(kSearchMainChain) + "/Tools/Extra"));

  // The refresh must keep or restore the added nodes, so the same two chains are asked for again.
  manager->RefreshTree();
  EXPECT_TRUE(HasNode(manager, std::string(kSearchMainChain) + "/Profile"));
  EXPECT_TRUE(HasNode(manager, std::string(kSearchMainChain) + "/Tools/Extra"));
}

TEST_F(KELNewTreeFormatTest, TheNumberOfPagesCountsWithTheExpandAllSwitch) {
  auto options = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  ASSERT_TRUE(options);
  // Both values are written before the manager is built, so that they are there whenever it reads
  // them; the count of 7 is expected together with option 1.
  int expandOption = 1, pages = 7;
  ASSERT_EQ(options->WriteAttr("PageExpandOptions", &expandOption), S_OK);
  ASSERT_EQ(options->WriteAttr("NumberOfPagesToExpand", &pages), S_OK);
  BuiltManager();
  EXPECT_EQ(Manager::GetPagesToExpand(), 7);
}

/// The identifiers of the page components shown, in the container's order.
std::string ShownPages(Manager *manager) {
  // Takes the children in their stored order and skips hidden ones. The manager must be built,
  // since its page container is used without a check.
  std::string shown;
  for (const auto &page : manager->GetPageContainer()->GetChildren())
    if (page->GetVisibility())
      shown += page->GetComponentName().Str() + " ";
  return shown;
}

TEST_F(KELNewTreeFormatTest, TheWindowOpensOnProfileWithTheTreesNotSelectable) {
  Manager *manager = BuiltManager();
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences/Profile");
  // This is the node above both tabs, reached by the tree chain without its last two parts.
  KELSmartPtr<KELICAfrComponent> trees = KELCAfrEventSeam::FindByChain(
      manager->GetWindow(), "FormVertical/FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees");
  ASSERT_TRUE(trees);
  KELSYPValue selectable;
  ASSERT_EQ(trees->GetProperty("SelectableFlag", selectable), S_OK);
  EXPECT_EQ(selectable.ToText(), "0");
  KELSmartPtr<KELICAfrList> main =
      KELQueryInterface<KELICAfrList>(KELCAfrEventSeam::FindByChain(manager->GetWindow(), kSearchMainChain).Get());
  ASSERT_TRUE(main);
  ASSERT_EQ(main->GetSelection().size(), 1u);
  EXPECT_EQ(dynamic_cast<KELAfrModelBase *>(main->GetSelection().front().Get())->GetName(), "Profile");
}

TEST_F(KELNewTreeFormatTest, SeveralSelectedNodesShowTheirPagesOneNodeAfterTheOther) {
  Manager *manager = BuiltManager();
  // The items are bare node names from different depths of the tree, not paths; the handler has to
  // find Display below General itself.
  nlohmann::json event = {{"window", "pPreferenceContainer"},
                          {"component", kSearchMainChain},
                          {"event", "SelectionChanged"},
                          {"items", {"Display", "General2"}}};
  ASSERT_EQ(KELCAfrEventSeam::DispatchEvent(nullptr, event.dump()), S_OK);
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences\\General2") << "the last node listed";
  std::string shown = ShownPages(manager);
  std::size_t at = 0;
  for (const char *page : {"AlphaComID", "DispComID", "XComID", "ZeroComID", "SearchComID"}) {
    // Each search starts at the previous hit, so a page that is present but too early fails as
    // well.
    std::size_t found = shown.find(page, at);
    ASSERT_NE(found, std::string::npos) << page << " in position order in \"" << shown << "\"";
    at = found;
  }
  // The test is a case-sensitive part match: it finds CComID, but not DispComID or SearchComID.
  EXPECT_EQ(shown.find("CComID"), std::string::npos) << "no page of General";

  // Existing components keep their place in the container, so they are removed to let the second
  // path decide the order. A ";" separates the nodes, and the last one becomes the active path.
  manager->DeleteExistingPages();
  manager->SetActivePath("MainPreferences\\General2;MainPreferences\\General\\Display");
  shown = ShownPages(manager);
  EXPECT_LT(shown.find("SearchComID"), shown.find("AlphaComID")) << "made anew, in the order of the nodes given";
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences\\General\\Display");
}

TEST_F(KELNewTreeFormatTest, TheTeardownForgetsTheNodesOfListedPages) {
  Manager *manager = Manager::GetPreferencesManager();
  // The map is static and outlives any manager; the listing gives the teardown something to clear.
  manager->FormPageListAtPath("MainPreferences\\Part Design-2");
  ASSERT_FALSE(Manager::GetPathKeymap().empty());
  Manager::DestroyManager(0);
  EXPECT_TRUE(Manager::GetPathKeymap().empty());
}
} // namespace
