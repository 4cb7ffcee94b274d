//===- KELSearchResultTest.cpp - How the window shows a search result and leaves it -===//
#include "KELManagerTestInstallation.h"

#include "KELAfrAccentFolding.h"
#include "KELAfrPageRegistry.h"
#include "KELAfrPreferencesSave.h"
#include "KELAfrSearchIndexRecords.h"
#include "KELAfrSearchSession.h"
#include "KELAfrVidMdlTreeFilterProxy.h"
#include "KELCAfrPreferencePage.h"
#include "KELICAfrComponent.h"
#include "KELICAfrList.h"
#include "KELScopedFeatureSwitches.h"
#include "KELSysSettingRepository.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>

namespace {
using Manager = KELCAfrPreferencesManager;
using Services = KELCAfrComponentServices;

/// One record per page of fixtures/result; "colour" finds the one-page
/// components of Alpha, Beta and Other, "shade" the form Trio (three pages)
/// and then Gamma's page.
const char *kIndex = "SystemPath=AllPreferences/Other/1_O1.xml@#@PageName=O1#PageTitle=colourother@#@\n"
                     "SystemPath=MainPreferences/Alpha/1_A1.xml@#@PageName=A1#PageTitle=colourone@#@\n"
                     "SystemPath=MainPreferences/Alpha/2_A2.xml@#@PageName=A2#PageTitle=colourtwo@#@\n"
                     "SystemPath=MainPreferences/Beta/1_B1.xml@#@PageName=B1#PageTitle=colourthree@#@\n"
                     "SystemPath=MainPreferences/Beta/2_Trio.xml@#@PageName=T1#PageTitle=shadefirst@#@"
                     "PageName=T2#PageTitle=shadesecond@#@PageName=T3#PageTitle=shadethird@#@\n"
                     "SystemPath=MainPreferences/Gamma/1_G1.xml@#@PageName=G1#PageTitle=shadeplain@#@\n";

// Page component identifiers follow from the system path: the slashes become underscores, ".xml"
// goes and "ComID" is appended. "MainPreferences/Beta/2_Trio.xml" gives
// "MainPreferences_Beta_2_TrioComID", and the other identifiers in these tests are formed the same
// way.
const char *kTrio = "MainPreferences_Beta_2_TrioComID";

/// The search result fixture with the search layout and underscored page
/// identifiers, its index in the user settings folder.
class KELSearchResultTest : public KELManagerTest {
protected:
  // The order matters. The two variables are set first, then the values and index records kept by
  // the process are forgotten, so that the first search of a test reads this folder and language
  // and not what an earlier test left in memory.
  void SetUp() override {
    KELManagerTest::SetUp();
    UseCatalogFolders(Fixture("result/msgcatalog"));
    setenv("KELUserSettingPath", _index.Path().string().c_str(), 1);
    setenv("KELUILanguage", "English", 1);
    KELEnvironment::ForgetKeptValues();
    KELAfrSearchIndexRecords::OfProcess().Forget();
    // The file name ends in the value of KELUILanguage set above. The temporary stream closes at
    // the end of the statement, so the index is complete on disk before a manager is built. Binary
    // mode keeps the line ends as written.
    std::ofstream(_index.Path() / "MePrefSearchIndexEnglish.txt", std::ios::binary) << kIndex;
  }
  // The base class cleans up first, while the variables and the index folder still exist. What was
  // read from them is process-wide, so it is forgotten afterwards; otherwise a later test would
  // start with this index and folding table.
  void TearDown() override {
    KELManagerTest::TearDown();
    for (const char *name : {"KELUserSettingPath", "KELUILanguage"})
      unsetenv(name);
    KELEnvironment::ForgetKeptValues();
    KELAfrSearchIndexRecords::OfProcess().Forget();
    KELAfrAccentFolding::ForgetProcessTable();
  }

  /// The manager built on `path`, after the search options were written:
  /// `pagesToExpand` result pages expanded (-1 all of them), the trees
  /// filtered when `filtering`.
  Manager *Built(const char *path, int pagesToExpand, bool filtering = false) {
    auto options = KELSmartPtr<KELSysSettingRepository>::Adopt(
        KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
    EXPECT_TRUE(options);
    if (!options)
      return nullptr;
    // Two settings express one choice. Built(path, 2) writes PageExpandOptions 1 and
    // NumberOfPagesToExpand 2; Built(path, -1) writes 0 and -1. They have to be written before the
    // manager is built.
    int expandOption = pagesToExpand < 0 ? 0 : 1;
    int treeFiltering = filtering ? 1 : 0;
    EXPECT_EQ(options->WriteAttr("PageExpandOptions", &expandOption), S_OK);
    EXPECT_EQ(options->WriteAttr("NumberOfPagesToExpand", &pagesToExpand), S_OK);
    EXPECT_EQ(options->WriteAttr("TreeFiltering", &treeFiltering), S_OK);
    return BuiltManager(path);
  }

  // Runs one search and drops the result list, because the tests judge the window and not the
  // list. An empty text ends a running search. Standard output is captured to keep it out of the
  // test log; googletest allows one capture at a time, so each capture is closed before the
  // function returns.
  static void Search(Manager *manager, const char *text) {
    KELUnicodeString searched(text);
    KELListValKELUnicodeString results;
    testing::internal::CaptureStdout();
    manager->SearchIndex(searched, results);
    testing::internal::GetCapturedStdout();
  }

  /// "name=0/1" for each page of each page component shown, in the container's order.
  static std::string Expanded(Manager *manager) {
    // Hidden children stay in the container, such as the label for an empty result, and are
    // skipped here. The string therefore tells both which pages are on show and their flags: "T1=1
    // G1=0" also says that no other page is visible.
    std::string states;
    for (const auto &child : manager->GetPageContainer()->GetChildren()) {
      if (!child->GetVisibility())
        continue;
      for (KELCAfrPreferencePage *page : Manager::PageModelsOf(child.Get()))
        states += (states.empty() ? "" : " ") + page->GetName().Str() + "=" + (page->GetExpandFlag() ? "1" : "0");
    }
    return states;
  }

  // Finds the component by identifier whether or not it is visible, which lets a test read pages
  // of a node that is not shown. The pointers own nothing and are good only while the component
  // lives, so they must not be used after DestroyManager.
  static std::vector<KELCAfrPreferencePage *> PagesOf(const char *identifier) {
    return Manager::PageModelsOf(Services::KELCAfrGetComponent(identifier).Get());
  }

  /// The names that the tree node at `chain` below the tree `tree` still shows.
  static std::string Shown(Manager *manager, const char *tree, const std::string &below = "") {
    // `below` is appended without a separator, so a caller that passes it has to begin it with a
    // backslash. Left empty, the chain ends at the tree itself and the result lists its top nodes.
    KELString chain = manager->GetDefaultTreePath(tree) + "\\" + tree + below.c_str();
    KELSmartPtr<KELICAfrComponent> node = manager->GetComponentFromPath(manager->GetWindow(), chain, '\\');
    // A missing node and one without a list both give "(no list)". This keeps them apart from the
    // empty string, which means that the list exists but shows no element.
    KELSmartPtr<KELICAfrList> list = node ? KELQueryInterface<KELICAfrList>(node.Get()) : nullptr;
    if (!list)
      return "(no list)";
    std::string shown;
    for (const KELString &name : list->GetVisibleElements())
      shown += (shown.empty() ? "" : ", ") + name.Str();
    return shown;
  }

  static KELSmartPtr<KELICAfrComponent> Tree(Manager *manager, const char *tree) {
    return manager->GetComponentFromPath(manager->GetWindow(), manager->GetDefaultTreePath(tree) + "\\" + tree, '\\');
  }

  /// The nodes of the tree `tree` that its snapshot shows (as the window
  /// draws them), depth first.
  static std::string Drawn(Manager *manager, const char *tree) {
    // Shown asks the list which elements are visible, while this reads the snapshot. A node that a
    // filter proxy rejects is missing here although Shown still names it, and the proxy test
    // relies on that difference.
    KELSmartPtr<KELICAfrComponent> root = Tree(manager, tree);
    if (!root)
      return "(no tree)";
    nlohmann::json snapshot;
    root->WriteSnapshot(snapshot);
    std::string drawn;
    CollectDrawn(snapshot, drawn);
    return drawn;
  }

  // A node counts only when both its widget and its model are visible. A hidden node ends the
  // descent, so its children are left out even if their own flags are set. The name is added
  // before the recursion, which gives parent before child. The keys must be present, as operator[]
  // on a const json object does not create them.
  static void CollectDrawn(const nlohmann::json &node, std::string &drawn) {
    for (const auto &child : node["children"])
      if (child["visible"].get<bool>() && child["model"]["visibility"].get<bool>()) {
        drawn += (drawn.empty() ? "" : " ") + child["name"].get<std::string>();
        CollectDrawn(child, drawn);
      }
  }

  // Being a member, the switches are in force before SetUp runs and until after TearDown, so they
  // cover building and destroying the manager. Tests that need another set declare a local object
  // on top of this one.
  KELScopedFeatureSwitches _switches{
      {"MEPREFERENCES_SEARCH", 1}, {"PrefrerenceSearch", 1}, {"MePreferenceExpandAllAppPreferencePages", 1}};
  // The folder is removed with the fixture, after TearDown has run, so it is there for as long as
  // a manager can read the index from it.
  KELTempDir _index;
};

// The count of expanded pages is compared with the limit for equality, once after each component.
// With limit 2, "colour" counts O1 as 1 and A1 as 2, which stops before A2. A limit of -1 equals
// no count, so every page is expanded.
TEST_F(KELSearchResultTest, TheLimitOfPagesToExpandIsTestedAfterWholeComponents) {
  struct Case {
    int pagesToExpand;
    const char *text;
    const char *expanded;
  };
  const Case cases[] = {
      {2, "colour", "O1=1 A1=1 A2=0 B1=0"},
      // The form carries the count from 0 to 3, past 2: nothing stops the expansion.
      {2, "shade", "T1=1 T2=1 T3=1 G1=1"},
      {3, "shade", "T1=1 T2=1 T3=1 G1=0"},
      // The first component expanded a page, so the count never equals 0 after it.
      {0, "colour", "O1=1 A1=1 A2=1 B1=1"},
      {-1, "colour", "O1=1 A1=1 A2=1 B1=1"},
  };
  for (const Case &c : cases) {
    // Each case needs its own manager, built after its options were written. The manager is
    // destroyed at the end of the round so that no search or expanded page carries over into the
    // next case.
    Manager *manager = Built("MainPreferences\\Gamma", c.pagesToExpand);
    ASSERT_EQ(Manager::GetPagesToExpand(), c.pagesToExpand);
    Search(manager, c.text);
    EXPECT_EQ(Expanded(manager), c.expanded) << c.pagesToExpand << " " << c.text;
    Manager::DestroyManager(0);
  }
}

TEST_F(KELSearchResultTest, ExpandAllDuringASearchIgnoresTheLimitAndCollapseAllFoldsEveryPage) {
  Manager *manager = Built("MainPreferences\\Gamma", 1);
  // Limit 1 is used up by O1, the first component in index order. The three pages left at 0 make
  // the effect of expanding all visible, since only a call that passes over the limit can turn
  // them to 1.
  Search(manager, "colour");
  ASSERT_EQ(Expanded(manager), "O1=1 A1=0 A2=0 B1=0");
  manager->ExpandCollapseAllPages(1);
  EXPECT_EQ(Expanded(manager), "O1=1 A1=1 A2=1 B1=1");
  manager->ExpandCollapseAllPages(0);
  EXPECT_EQ(Expanded(manager), "O1=0 A1=0 A2=0 B1=0");
}

// This differs from the case with limit 0 in the first test only by the label standing first. The
// label expands no page, so the count after it is still 0, equals the limit and ends the
// expansion. There O1 comes first and moves the count to 1, past the limit.
TEST_F(KELSearchResultTest, PagesToExpandZeroStopsAfterAFirstComponentThatExpandedNoPage) {
  Manager *manager = Built("MainPreferences\\Gamma", 0);
  // This search is needed only for its side effect: it creates the label before any result page is
  // in the container.
  Search(manager, "nothing holds this");
  ASSERT_TRUE(Services::KELCAfrGetComponent("EmptySearchResultLabel"));
  // The label made by the first search stays first in the container, hidden.
  Search(manager, "colour");
  EXPECT_FALSE(Services::KELCAfrGetComponent("EmptySearchResultLabel")->GetVisibility());
  EXPECT_EQ(Expanded(manager), "O1=1 A1=0 A2=0 B1=0") << "only the page the page list opens first";
}

TEST_F(KELSearchResultTest, EndingASearchGivesAFormBackItsRecordedPattern) {
  // The fourth switch keeps the node from opening with an expanded page. The assertion before the
  // search depends on it: B1 and T1 are 0, so the only flag set is the one this test sets on T2.
  KELScopedFeatureSwitches noDefaultPage{{"MEPREFERENCES_SEARCH", 1},
                                         {"PrefrerenceSearch", 1},
                                         {"MePreferenceExpandAllAppPreferencePages", 1},
                                         {"MePref_ExpanAll_CollapseAll", 1}};
  Manager *manager = Built("MainPreferences\\Beta", -1);
  std::vector<KELCAfrPreferencePage *> trio = PagesOf(kTrio);
  ASSERT_EQ(trio.size(), 3u);
  // The middle page is chosen because the pattern "010" is unlike all collapsed, all expanded and
  // first page only, so a restore that merely applied a default would be noticed.
  trio[1]->SetExpandFlag(true);
  ASSERT_EQ(Expanded(manager), "B1=0 T1=0 T2=1 T3=0");

  Search(manager, "shade");
  // A form takes two neighbouring entries in the flat list: its identifier, then the identifier
  // with "_*#" and one digit per page in page order. T1=0, T2=1 and T3=0 give "010". B1 was
  // collapsed and has no entry.
  EXPECT_EQ(manager->GetExpandStatesBeforeSearch(), (KELListValKELString{kTrio, KELString(kTrio) + "_*#010"}));
  EXPECT_EQ(Expanded(manager), "T1=1 T2=1 T3=1 G1=1");

  // The empty text ends the search. The window returns to the node that was open before, whose
  // path is reported with slashes although it was opened with a backslash, and the recorded flags
  // replace those the search had set.
  Search(manager, "");
  EXPECT_EQ(manager->GetActivePath(), KELString("MainPreferences/Beta"));
  EXPECT_EQ(Expanded(manager), "B1=0 T1=0 T2=1 T3=0");
  EXPECT_TRUE(manager->GetExpandStatesBeforeSearch().IsEmpty()) << "restored entries are forgotten";
}

TEST_F(KELSearchResultTest, RecordingKeepsOneEntryPerComponentAndDropsCollapsedOnes) {
  KELScopedFeatureSwitches noDefaultPage{{"MEPREFERENCES_SEARCH", 1},
                                         {"PrefrerenceSearch", 1},
                                         {"MePreferenceExpandAllAppPreferencePages", 1},
                                         {"MePref_ExpanAll_CollapseAll", 1}};
  Manager *manager = Built("MainPreferences\\Beta", -1);
  std::vector<KELCAfrPreferencePage *> trio = PagesOf(kTrio);
  ASSERT_EQ(trio.size(), 3u);
  KELCAfrPreferencePage *single = PagesOf("MainPreferences_Beta_1_B1ComID").at(0);
  single->SetExpandFlag(true);
  trio[0]->SetExpandFlag(true);
  // The first recording holds B1 and the form with pattern "100". The flags are then changed
  // without a restore in between, so the second recording meets entries that already exist.
  manager->RecordExpandStateOfPagesBeforeSearch();
  trio[0]->SetExpandFlag(false);
  trio[2]->SetExpandFlag(true);
  manager->RecordExpandStateOfPagesBeforeSearch();
  // The pattern "001" has replaced "100" and B1 is still listed once. A component with a single
  // page needs no pattern: its identifier in the list means that the page was expanded.
  EXPECT_EQ(manager->GetExpandStatesBeforeSearch(),
            (KELListValKELString{"MainPreferences_Beta_1_B1ComID", kTrio, KELString(kTrio) + "_*#001"}));

  single->SetExpandFlag(false);
  trio[2]->SetExpandFlag(false);
  // With all pages collapsed, recording again removes the entries that earlier calls had made. If
  // they stayed, a later restore would open pages that the user had closed.
  manager->RecordExpandStateOfPagesBeforeSearch();
  EXPECT_TRUE(manager->GetExpandStatesBeforeSearch().IsEmpty());
}

TEST_F(KELSearchResultTest, OnlyThePagesBelowTheRestoredPathAreExpandedAgain) {
  Manager *manager = Built("MainPreferences\\Alpha", -1);
  PagesOf("MainPreferences_Alpha_2_A2ComID").at(0)->SetExpandFlag(true);
  // Changing the node leaves the components of Alpha in existence, and the flag set on A2 is still
  // recorded while Beta is the active path.
  manager->SetActivePath("MainPreferences\\Beta");
  PagesOf("MainPreferences_Beta_1_B1ComID").at(0)->SetExpandFlag(true);
  manager->RecordExpandStateOfPagesBeforeSearch();
  // The flags are cleared by hand after recording, so a flag found true later can have come only
  // from the restore.
  for (const char *identifier :
       {"MainPreferences_Alpha_1_A1ComID", "MainPreferences_Alpha_2_A2ComID", "MainPreferences_Beta_1_B1ComID"})
    PagesOf(identifier).at(0)->SetExpandFlag(false);

  // Restoring applies and removes only the entries below the given path. The two calls in this
  // test write their path once with a slash and once with a backslash, and both find their
  // entries.
  manager->RestoreExpandStateOfPagesBeforeSearch("MainPreferences/Beta");
  EXPECT_TRUE(PagesOf("MainPreferences_Beta_1_B1ComID").at(0)->GetExpandFlag());
  EXPECT_FALSE(PagesOf("MainPreferences_Alpha_2_A2ComID").at(0)->GetExpandFlag());
  // A1 is listed although this test never sets its flag: it was already expanded when the states
  // were recorded. The switch that the two tests above turn on to start with collapsed pages is
  // not set here.
  EXPECT_EQ(manager->GetExpandStatesBeforeSearch(),
            (KELListValKELString{"MainPreferences_Alpha_1_A1ComID", "MainPreferences_Alpha_2_A2ComID"}))
      << "entries not below the path wait for a later restore";
  manager->RestoreExpandStateOfPagesBeforeSearch("MainPreferences\\Alpha");
  EXPECT_TRUE(PagesOf("MainPreferences_Alpha_2_A2ComID").at(0)->GetExpandFlag());
  EXPECT_TRUE(manager->GetExpandStatesBeforeSearch().IsEmpty());
}

TEST_F(KELSearchResultTest, NoMatchShowsTheLabelOnceAndHidesEveryLeafWhenFiltering) {
  // Filtering is on, so the trees follow the result. An empty string from Shown then means that
  // the tree is there with all its nodes hidden; a tree that was not found would give "(no list)"
  // and fail.
  Manager *manager = Built("MainPreferences\\Alpha", -1, true);
  Search(manager, "nothing holds this");
  KELSmartPtr<KELICAfrComponent> label = Services::KELCAfrGetComponent("EmptySearchResultLabel");
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->GetVisibility());
  EXPECT_EQ(label->GetParentComponent(), manager->GetPageContainer());
  ASSERT_TRUE(label->GetModel());
  EXPECT_EQ(label->GetModel()->GetTitle(), KELUnicodeString("No page holds the text"));
  EXPECT_EQ(label->GetModel()->GetName(), KELString("EmptyResult"));
  EXPECT_EQ(Shown(manager, "MainPreferences"), "");
  EXPECT_EQ(Shown(manager, "AllPreferences"), "");

  Search(manager, "colour");
  EXPECT_FALSE(label->GetVisibility()) << "a result hides the label";
  // Gamma is missing because its only page is found by "shade". Nodes hidden by the search without
  // a match come back as soon as a later one has results in them.
  EXPECT_EQ(Shown(manager, "MainPreferences"), "Alpha, Beta");
  EXPECT_EQ(Shown(manager, "AllPreferences"), "Other");
  Search(manager, "still nothing");
  // The component itself is compared, not just its text, which proves that the third search shows
  // the existing label again and does not put a second one under the same identifier.
  EXPECT_EQ(Services::KELCAfrGetComponent("EmptySearchResultLabel"), label) << "the label is made once";
  EXPECT_TRUE(label->GetVisibility());

  Manager::DestroyManager(0);
  EXPECT_FALSE(Services::KELCAfrGetComponent("EmptySearchResultLabel")) << "the label goes with its window";
  manager = Built("MainPreferences\\Alpha", -1, true);
  Search(manager, "nothing holds this");
  label = Services::KELCAfrGetComponent("EmptySearchResultLabel");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetParentComponent(), manager->GetPageContainer()) << "a new window shows its own label";
}

TEST_F(KELSearchResultTest, WithoutFilteringTheTreesKeepEveryNode) {
  Manager *manager = Built("MainPreferences\\Alpha", -1, false);
  // "shade" has no result in Alpha or Other, so these are the nodes that filtering would hide.
  // That they stay, even when nothing matches at all, shows that the option alone decides.
  Search(manager, "shade");
  EXPECT_EQ(Shown(manager, "MainPreferences"), "Alpha, Beta, Gamma");
  EXPECT_EQ(Shown(manager, "AllPreferences"), "Other");
  Search(manager, "nothing holds this");
  EXPECT_EQ(Shown(manager, "MainPreferences"), "Alpha, Beta, Gamma");
}

TEST_F(KELSearchResultTest, AResultGroupExpandsTheResultPagesOfItsPathOrOfItsListedLocations) {
  struct Case {
    bool newTreeFormat;
    const char *path;
    const char *expanded;
  };
  const Case cases[] = {
      {false, "MainPreferences/Beta", "O1=0 A1=0 A2=0 B1=1"},
      {true, "MainPreferences/Shortcut", "O1=1 A1=1 A2=1 B1=0"},
      // Without the new tree format the listed locations are not read.
      {false, "MainPreferences/Shortcut", "O1=0 A1=0 A2=0 B1=0"},
  };
  for (const Case &c : cases) {
    // Declared inside the loop and before the manager is built, the switches hold for the whole
    // life of that manager, which is destroyed before they go out of scope.
    KELScopedFeatureSwitches switches{{"MEPREFERENCES_SEARCH", 1},
                                      {"PrefrerenceSearch", 1},
                                      {"MePreferenceExpandAllAppPreferencePages", 1},
                                      {"MePreferenceNewTreeFormat", c.newTreeFormat ? 1 : 0}};
    Manager *manager = Built("MainPreferences\\Gamma", 0);
    Search(manager, "colour");
    // The search itself leaves pages expanded, so all are folded first. Each 1 in the expected
    // string is then the work of the group call. In the Shortcut case with the new format, this is
    // O1, A1 and A2, while B1 lies outside the listed locations.
    manager->ExpandCollapseAllPages(0);
    manager->ExpandResultPagesBelongstoPath(c.path);
    EXPECT_EQ(Expanded(manager), c.expanded) << c.path;
    Manager::DestroyManager(0);
  }
}
TEST_F(KELSearchResultTest, LeavingTheResultForAGroupOpensItsNodeWithItsResultPagesExpanded) {
  Manager *manager = Built("MainPreferences\\Gamma", 1);
  // With limit 1 the search expands O1 alone and leaves A1 and A2 collapsed. Finding both expanded
  // after leaving shows that the group step did it, not the search.
  Search(manager, "colour");
  testing::internal::CaptureStdout();
  manager->LeaveSearchForGroup("MainPreferences/Alpha");
  testing::internal::GetCapturedStdout();
  KELUnicodeString text;
  // State 0 stands for no running search. The text is an output argument that the call needs and
  // the test does not look at.
  EXPECT_EQ(manager->GetSearchState(text), 0);
  EXPECT_EQ(manager->GetActivePath(), KELString("MainPreferences/Alpha"));
  EXPECT_EQ(Expanded(manager), "A1=1 A2=1") << "both pages of the node were results";
}
TEST_F(KELSearchResultTest, FilteringPutsOneFilterProxyOnEachTreeForTheWholeSession) {
  struct Case {
    bool filtering;
    bool proxied;
  };
  for (const Case &c : {Case{true, true}, Case{false, false}}) {
    Manager *manager = Built("MainPreferences\\Alpha", -1, c.filtering);
    // Holds the proxy seen for each tree in the first round, for comparing identity only. The
    // pointers are not owned and the map is made anew for each manager.
    std::map<std::string, KELBaseUnknown *> first;
    for (const char *text : {"colour", "shade"}) {
      Search(manager, text);
      for (const char *tree : {"MainPreferences", "AllPreferences"}) {
        KELSmartPtr<KELICAfrComponent> component =
            manager->GetComponentFromPath(manager->GetWindow(), manager->GetDefaultTreePath(tree) + "\\" + tree, '\\');
        ASSERT_TRUE(component) << tree;
        KELSYPValue value;
        ASSERT_EQ(component->GetProperty("MdlCompletionProxy", value), S_OK);
        KELBaseUnknown *proxy = value.GetObject();
        // dynamic_cast of a null pointer gives null, so a tree without a proxy and a tree with a
        // proxy of another class both count as not filtered.
        EXPECT_EQ(dynamic_cast<KELAfrVidMdlTreeFilterProxy *>(proxy) != nullptr, c.proxied) << tree << " " << text;
        if (!c.proxied)
          continue;
        if (!first.count(tree))
          first[tree] = proxy;
        // In the "colour" round the pointer is compared with itself, as it has just been stored.
        // The real check is the "shade" round, where a new proxy for the same tree would differ.
        EXPECT_EQ(proxy, first[tree]) << "a later search keeps the tree's proxy";
      }
    }
    if (c.proxied)
      EXPECT_NE(first["MainPreferences"], first["AllPreferences"]) << "each tree has its own";
    Manager::DestroyManager(0);
  }
}
TEST_F(KELSearchResultTest, FilteringReducesTheTreesThroughTheirProxiesAndOffKeepsEveryNode) {
  Manager *manager = Built("MainPreferences\\Alpha", -1, false);
  Search(manager, "colour");
  EXPECT_EQ(Drawn(manager, "MainPreferences"), "Alpha Beta Gamma");
  EXPECT_EQ(Drawn(manager, "AllPreferences"), "Other");
  Manager::DestroyManager(0);

  manager = Built("MainPreferences\\Alpha", -1, true);
  Search(manager, "colour");
  ASSERT_EQ(Drawn(manager, "MainPreferences"), "Alpha Beta") << "Gamma holds no result";
  std::map<std::string, KELAfrVidMdlTreeFilterProxy *> proxies;
  for (const char *tree : {"MainPreferences", "AllPreferences"}) {
    KELSYPValue value;
    ASSERT_EQ(Tree(manager, tree)->GetProperty("MdlCompletionProxy", value), S_OK);
    proxies[tree] = dynamic_cast<KELAfrVidMdlTreeFilterProxy *>(value.GetObject());
    ASSERT_NE(proxies[tree], nullptr) << tree;
    // The row counts include Gamma, which the search has hidden: 3 rows in one tree and 1 in the
    // other. The proxy knows every node of its tree and does not drop the hidden ones by itself.
    EXPECT_EQ(proxies[tree]->GetRowCount(proxies[tree]->GetRootIndex()), tree == std::string("AllPreferences") ? 1 : 3)
        << "the tree gave its proxy its rows; with no filter text every row passes";
    // The filter is chosen by the window's owner: the rows of visible nodes.
    proxies[tree]->SetFilteredPropertyName("Visibility");
    proxies[tree]->SetMatchMode(KELVidMdlCompletionProxy::MatchMode::Exact);
    // The visibility of a node is matched as text, so "1" lets the visible nodes pass. What is
    // drawn stays the same at first, because the proxy and the nodes now agree.
    proxies[tree]->SetFilterText("1");
  }
  EXPECT_EQ(Drawn(manager, "MainPreferences"), "Alpha Beta");
  EXPECT_EQ(Drawn(manager, "AllPreferences"), "Other");

  // With "0" only Gamma passes the proxy, but Gamma's own visibility is off. Alpha and Beta are
  // visible and fail the filter. No node meets both conditions, so nothing is drawn while Shown
  // still lists Alpha and Beta.
  proxies["MainPreferences"]->SetFilterText("0");
  EXPECT_EQ(Drawn(manager, "MainPreferences"), "") << "the proxy, not the nodes' visibility, hides them";
  EXPECT_EQ(Shown(manager, "MainPreferences"), "Alpha, Beta");
  // The filter text is put back because the searches below go through the same proxy. With "0"
  // left in place they would draw nothing.
  proxies["MainPreferences"]->SetFilterText("1");

  Search(manager, "shade");
  EXPECT_EQ(Drawn(manager, "MainPreferences"), "Beta Gamma") << "a later search filters through the same proxy";
  EXPECT_EQ(Drawn(manager, "AllPreferences"), "");
  // Ending the search makes all nodes visible again. They then match "1", so the full tree is
  // drawn although the filter text is still set.
  Search(manager, "");
  EXPECT_EQ(Drawn(manager, "MainPreferences"), "Alpha Beta Gamma") << "the search ended";
  EXPECT_EQ(Drawn(manager, "AllPreferences"), "Other");
  Manager::DestroyManager(0);
}
} // namespace

// Each search shows its result pages anew; the pages of an earlier result,
// gone from the window, are not kept among the visited pages, or every
// search would hold its pages (and their settings metadata) to the end. The
// value typed on a result page that is gone is still saved by Apply.
TEST_F(KELSearchResultTest, RepeatedSearchesKeepOneVisitedInstancePerPage) {
  Manager *manager = Built("MainPreferences\\Gamma", -1);
  ASSERT_TRUE(manager);
  // The page name is part of the key because one file can hold several pages: T1, T2 and T3 share
  // 2_Trio.xml and would otherwise be counted as three instances of one page.
  auto visitedFiles = [] {
    std::map<std::string, int> files;
    for (const auto &page : KELAfrPageRegistry::GetVisitedPages())
      ++files[page->GetPageFilePath().ConvertToUTF8() + "#" + page->GetName().Str()];
    return files;
  };
  const std::vector<KELSmartPtr<KELCAfrPreferencePage>> before = KELAfrPageRegistry::GetVisitedPages();
  ASSERT_FALSE(before.empty());
  for (const auto &page : before)
    EXPECT_FALSE(page->HasLeftWindow()) << "a page in the window is never taken for one that left it";
  Search(manager, "colour");
  Search(manager, "shade");
  // The size is taken after both texts were searched once, when every result page has been shown.
  // Four more rounds show the same pages, so any growth would mean that instances of earlier
  // results are kept.
  const std::size_t afterOneRound = KELAfrPageRegistry::GetVisitedPages().size();
  for (int round = 0; round < 4; ++round) {
    Search(manager, "colour");
    Search(manager, "shade");
  }
  EXPECT_EQ(KELAfrPageRegistry::GetVisitedPages().size(), afterOneRound);
  for (const auto &[file, count] : visitedFiles())
    EXPECT_EQ(count, 1) << file;

  // A value typed on G1 while it was shown is saved after G1 was shown anew.
  KELSmartPtr<KELCAfrPreferencePage> shownG1;
  for (const auto &page : KELAfrPageRegistry::GetVisitedPages())
    if (page->GetName() == "G1")
      shownG1 = page;
  ASSERT_TRUE(shownG1);
  int width = 42;
  // The value goes into the settings held by this instance of the page. It reaches the file only
  // when the visited pages are saved further down.
  ASSERT_EQ(shownG1->GetSysSettingRepository()->WriteAttr("Width", &width), S_OK);
  // "colour" takes G1 out of the window and "shade" shows it as a new instance. shownG1 keeps the
  // earlier instance alive, so the test can ask whether it has left the window and whether its
  // value is still saved.
  Search(manager, "colour");
  Search(manager, "shade");
  EXPECT_TRUE(shownG1->HasLeftWindow());
  EXPECT_EQ(KELAfrPreferencesSave::SaveVisitedPages(), S_OK);
  std::ifstream saved(KELAfrPreferencesSave::RepositoryFile("ResultValues").Str());
  // The extra parentheses around the first argument make this a variable. Without them the line
  // would declare a function.
  std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("42"), std::string::npos) << text;
  Manager::DestroyManager(0);
}
