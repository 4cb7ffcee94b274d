//===- KELManagerSearchTest.cpp - The manager's search and the visibility of tree nodes ===//
#include "KELManagerTestInstallation.h"

#include "KELAfrAccentFolding.h"
#include "KELAfrModelBase.h"
#include "KELAfrSearchIndexRecords.h"
#include "KELAfrSearchSession.h"
#include "KELICAfrComponent.h"
#include "KELICAfrList.h"

#include <fstream>

namespace {
using Manager = KELCAfrPreferencesManager;
using Paths = std::vector<std::string>;

// Results are compared with these strings literally, so each must match the SystemPath spelling in
// the index text below: forward slashes and the file name with its number prefix.
const char *kDisplay = "MainPreferences/General/Display/3_Disp.xml";
const char *kLines = "MainPreferences/General/2_B.xml";

// Each line is one page: the page's own fields, then one name and title pair per item, all parted
// by "@#@". For "colour" the first page has two item hits, gridcolour and textcolour, and the
// second one page title hit, linecolour; "linetype" hits the second page alone. Changing a title
// here changes the hit counts that the tests expect.
const char *kEnglishIndex = "SystemPath=MainPreferences/General/Display/3_Disp.xml@#@PageName=Disp#PageTitle=display@#@"
                            "ItemName=Grid#ItemTitle=gridcolour@#@ItemName=Text#ItemTitle=textcolour@#@\n"
                            "SystemPath=MainPreferences/General/2_B.xml@#@PageName=B#PageTitle=linecolour@#@"
                            "ItemName=Style#ItemTitle=linetype@#@\n";

// Order and duplicates are kept, because the tests check both the ranking of the hits and how
// often a page appears.
Paths ToPaths(const KELListValKELUnicodeString &list) {
  Paths paths;
  for (const KELUnicodeString &path : list)
    paths.push_back(path.ConvertToUTF8());
  return paths;
}

/// The manager tests with a search index file in the user settings folder,
/// the index of the process and its folding read anew for each test.
class KELManagerSearchTest : public KELManagerTest {
protected:
  // The folder variable has to be set before UseLanguage, which drops the kept environment values;
  // otherwise a folder read earlier in the process could still be in use. The English index is
  // just the default: a test may call UseLanguage again before it searches.
  void SetUp() override {
    KELManagerTest::SetUp();
    setenv("KELUserSettingPath", _index.Path().string().c_str(), 1);
    UseLanguage("English", kEnglishIndex);
  }
  // The base class destroys the manager first, while the variables still describe this test's
  // index. After that the variables go, and with them the three process-wide stores filled from
  // them, so that the next test starts from its own language and index.
  void TearDown() override {
    KELManagerTest::TearDown();
    for (const char *name : {"KELUserSettingPath", "KELUILanguage", "MePref_KELShowEmptyNodes"})
      unsetenv(name);
    KELEnvironment::ForgetKeptValues();
    KELAfrSearchIndexRecords::OfProcess().Forget();
    KELAfrAccentFolding::ForgetProcessTable();
  }

  /// Makes `language` the user-interface language, its index file `index`.
  void UseLanguage(const char *language, const char *index) {
    // The variable is changed before the kept values are forgotten, so the next read finds the new
    // language. The records and the folding table depend on the language as well; dropping only
    // one of them would search the new index with old data.
    setenv("KELUILanguage", language, 1);
    KELEnvironment::ForgetKeptValues();
    KELAfrSearchIndexRecords::OfProcess().Forget();
    KELAfrAccentFolding::ForgetProcessTable();
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before a search can read it. Binary mode keeps the line ends as written on each platform.
    std::ofstream(_index.Path() / (std::string("MePrefSearchIndex") + language + ".txt"), std::ios::binary) << index;
  }

  /// Searches `text` through the manager; gives what the search printed.
  std::string Search(Manager *manager, const char *text, KELListValKELUnicodeString &results) {
    // An empty return means that the search printed nothing, which the tests take as the sign that
    // no scan was made. GoogleTest allows one capture of standard output at a time, so a caller
    // must not have one running.
    KELUnicodeString searched(text);
    testing::internal::CaptureStdout();
    manager->SearchIndex(searched, results);
    return testing::internal::GetCapturedStdout();
  }

  // Joins flag and text so that one comparison checks both: "1 colour" during a search, "0 " once
  // it has ended, where the space is the separator before an empty text.
  static std::string StateOf(Manager *manager) {
    KELUnicodeString text;
    int active = manager->GetSearchState(text);
    return std::to_string(active) + " " + text.ConvertToUTF8();
  }

  KELTempDir _index;
};

// The raw text is compared with the stored, normalised one. "Colour" is scanned and stored as
// "colour"; "colour" then equals the stored text and is skipped; "Colour" differs from it again
// and is scanned once more.
TEST_F(KELManagerSearchTest, ColourThenColourShowsTheSameResultWithoutARescan) {
  Manager *manager = BuiltManager("MainPreferences\\General");
  KELListValKELUnicodeString results;
  std::string traces = Search(manager, "Colour", results);
  EXPECT_NE(traces.find("Search Start : Colour"), std::string::npos) << traces;
  EXPECT_EQ(StateOf(manager), "1 colour");
  // The page title hit first; two item hits on one page give its path twice.
  EXPECT_EQ(ToPaths(results), (Paths{kLines, kDisplay, kDisplay}));
  // The manager's own list holds each page once, at the place of its first hit, while the list
  // handed back has one entry per hit.
  EXPECT_EQ(ToPaths(manager->GetSearch().GetSearchResultPaths()), (Paths{kLines, kDisplay}));
  EXPECT_EQ(manager->GetSearch().GetPathBeforeSearch(), KELString("MainPreferences\\General"));
  EXPECT_EQ(manager->GetActivePath(), KELString("ShowFullSearchResult"));

  // A new list shows that the skipped search adds nothing; `results` still holds the earlier hits
  // and could not tell.
  KELListValKELUnicodeString again;
  EXPECT_EQ(Search(manager, "colour", again), "") << "the same normalised text is not searched again";
  EXPECT_TRUE(again.IsEmpty());
  EXPECT_NE(Search(manager, "Colour", again).find("Search Start"), std::string::npos)
      << "a text that differs from the stored one is searched";
  EXPECT_EQ(manager->GetSearch().GetPathBeforeSearch(), KELString("MainPreferences\\General"))
      << "the full result is no page to go back to";

  // An empty text ends the search. The path kept with backslashes comes back as the active path
  // with forward slashes, so the two literals in this test differ on purpose.
  KELListValKELUnicodeString none;
  Search(manager, "", none);
  EXPECT_EQ(StateOf(manager), "0 ");
  EXPECT_EQ(manager->GetActivePath(), KELString("MainPreferences/General")) << "back to the page before the search";
}

TEST_F(KELManagerSearchTest, ClearingWithoutAPreviousPathOnlyResetsTheState) {
  // Build is not called, so no page was shown before the search and there is no path to return to.
  Manager *manager = Manager::GetPreferencesManager();
  KELListValKELUnicodeString results;
  Search(manager, "linetype", results);
  EXPECT_EQ(ToPaths(results), (Paths{kLines}));
  ASSERT_TRUE(manager->GetSearch().GetPathBeforeSearch().IsEmpty());
  // Taken after the search, since this is the path that clearing must leave alone.
  KELString shown = manager->GetActivePath();
  Search(manager, "", results);
  EXPECT_EQ(StateOf(manager), "0 ");
  EXPECT_EQ(manager->GetActivePath(), shown) << "nothing is selected";
  Search(manager, "", results);
  EXPECT_EQ(StateOf(manager), "0 ") << "ending twice is harmless";
}

// Folding must reach both sides: the first two German cases put the special letters once in the
// index and once in the searched text.
TEST_F(KELManagerSearchTest, EachLanguageFoldsTheTextAndTheIndexAlike) {
  struct Case {
    const char *language;
    const char *title; // as the index holds it
    const char *text;
    bool found;
  };
  // "Größe" becomes "groesse", which lies inside "schriftgroesse". The French text also loses its
  // spaces, giving "coeurdumodele". In English the title keeps its "öß", so "groesse" is not part
  // of it.
  const Case cases[] = {
      {"German", "schriftgröße", "Groesse", true},         {"German", "schriftgroesse", "Größe", true},
      {"French", "cœurdumodèle", "Coeur du modele", true}, {"Russian", "ёлка", "елка", true},
      {"English", "schriftgröße", "groesse", false}, // English folds nothing
  };
  for (const Case &c : cases) {
    std::string index = std::string("SystemPath=") + kDisplay + "@#@ItemName=S#ItemTitle=" + c.title + "@#@\n";
    UseLanguage(c.language, index.c_str());
    Manager *manager = Manager::GetPreferencesManager();
    KELListValKELUnicodeString results;
    Search(manager, c.text, results);
    EXPECT_EQ(ToPaths(results), c.found ? Paths{kDisplay} : Paths{}) << c.language << " " << c.text;
    // Without this the next language would meet a manager that still holds the search state of the
    // last one.
    Manager::DestroyManager(0);
  }
  // An empty index is enough, as only the folding is asked for here. It works in place and keeps
  // capitals: "Größe" becomes "Groesse", not "groesse".
  UseLanguage("German", "");
  KELUnicodeString text("Größe");
  Manager::GetPreferencesManager()->GetAccentCharacterFreeString(text);
  EXPECT_EQ(text, KELUnicodeString("Groesse"));
}

TEST_F(KELManagerSearchTest, LeavingAResultPageEndsTheSearchOnThatPagesNode) {
  Manager *manager = BuiltManager("MainPreferences\\General\\Display");
  KELListValKELUnicodeString results;
  Search(manager, "colour", results);
  testing::internal::CaptureStdout();
  // The page given replaces the Display node as the path to go back to, and its node, the path
  // without "2_B.xml", becomes the active one.
  manager->LeaveSearchForPage(kLines);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(StateOf(manager), "0 ");
  EXPECT_EQ(manager->GetSearch().GetPathBeforeSearch(), KELString(kLines));
  EXPECT_EQ(manager->GetActivePath(), KELString("MainPreferences/General"));
}

/// The names that the tree node component at `chain` (below the window, "\\") still shows.
std::string Shown(Manager *manager, const std::string &chain) {
  KELSmartPtr<KELICAfrComponent> node = manager->GetComponentFromPath(manager->GetWindow(), KELString(chain), '\\');
  KELSmartPtr<KELICAfrList> list = node ? KELQueryInterface<KELICAfrList>(node.Get()) : nullptr;
  // A missing node gives a text of its own, because an empty string is a valid answer here: a node
  // whose children are all hidden.
  if (!list)
    return "(no list at " + chain + ")";
  std::string shown;
  for (const KELString &name : list->GetVisibleElements())
    shown += (shown.empty() ? "" : ", ") + name.Str();
  return shown;
}

TEST_F(KELManagerSearchTest, EmptyLeavesAreHiddenUpTheTreeUntilAnAncestorStillShowsSomething) {
  Manager *manager = BuiltManager();
  // The default path ends above the tree component, so the tree's own name is added to reach its
  // top node.
  std::string main = manager->GetDefaultTreePath("MainPreferences").Str() + "\\MainPreferences";
  std::string all = manager->GetDefaultTreePath("AllPreferences").Str() + "\\AllPreferences";
  // Checks the state before hiding; without it the later expectations could hold although nothing
  // was hidden.
  ASSERT_EQ(Shown(manager, main), "General, General2, Tools");
  manager->HideEmptyNode("MainPreferences");
  manager->HideEmptyNode("AllPreferences");
  // General2's only leaf has no page: it goes, then General2, which shows nothing more.
  EXPECT_EQ(Shown(manager, main + "\\General2"), "");
  EXPECT_EQ(Shown(manager, main), "General, Tools");
  EXPECT_EQ(Shown(manager, main + "\\General"), "Display, Performance");
  // A leaf with only an add-on page placed at it stays.
  EXPECT_EQ(Shown(manager, main + "\\Tools"), "Extra");
  EXPECT_EQ(Shown(manager, all + "\\MechanicalDesign"), "Sheet");
  EXPECT_EQ(Shown(manager, all), "MechanicalDesign") << "Infrastructure has pages, but no leaf that shows any";
}

TEST_F(KELManagerSearchTest, ALeafNamedLikeTheBeginningOfAnAncestorLosesOnlyItsOwnName) {
  Manager *manager = BuiltManager();
  std::string main = manager->GetDefaultTreePath("MainPreferences").Str() + "\\MainPreferences";
  // The new leaf shares its name with a sibling of its parent and with the first letters of
  // "General2". It has no page, so it must go, but a match on part of the chain would hide the
  // wrong node.
  manager->AddNewADKNode(KELString(main + "\\General2"), "General", "KELCMainPreferencesTree");
  ASSERT_EQ(Shown(manager, main + "\\General2"), "SearchPreferences, General");
  manager->HideEmptyNode("MainPreferences");
  EXPECT_EQ(Shown(manager, main + "\\General2"), "");
  EXPECT_EQ(Shown(manager, main), "General, Tools") << "the General below MainPreferences is not touched";
}

TEST_F(KELManagerSearchTest, ShowEmptyNodesSetToAnEmptyTextHidesNothing) {
  setenv("MePref_KELShowEmptyNodes", "", 1);
  // The variable is kept after its first read, so the change has to be followed by a forget before
  // the manager is built.
  KELEnvironment::ForgetKeptValues();
  Manager *manager = BuiltManager();
  std::string main = manager->GetDefaultTreePath("MainPreferences").Str() + "\\MainPreferences";
  // With the variable unset this same call hides General2 and its leaf; being set, even to an
  // empty text, is what counts.
  manager->HideEmptyNode("MainPreferences");
  EXPECT_EQ(Shown(manager, main), "General, General2, Tools");
  EXPECT_EQ(Shown(manager, main + "\\General2"), "SearchPreferences");
}

TEST_F(KELManagerSearchTest, NodeFlagsAreDerivedFromTheLeavesUpAndAllTurnedOnAgain) {
  Manager *manager = BuiltManager();
  std::string chain = manager->GetDefaultTreePath("AllPreferences").Str() + "\\AllPreferences";
  KELSmartPtr<KELICAfrComponent> root = manager->GetComponentFromPath(manager->GetWindow(), KELString(chain), '\\');
  ASSERT_TRUE(root && root->GetModel());
  KELAfrModelBase *infrastructure = root->GetModel()->GetFirstChild(); // PartInfrastructure, MaterialLibrary
  KELAfrModelBase *mechanical = infrastructure->GetNextSibling();      // PartDesign, Sketcher, ...
  ASSERT_EQ(mechanical->GetName(), KELString("MechanicalDesign"));
  // Sets up one parent with no visible leaf and one with exactly one, Sketcher, so that the two
  // outcomes can be told apart.
  for (KELAfrModelBase *leaf = infrastructure->GetFirstChild(); leaf; leaf = leaf->GetNextSibling())
    leaf->SetVisibility(false);
  for (KELAfrModelBase *leaf = mechanical->GetFirstChild(); leaf; leaf = leaf->GetNextSibling())
    leaf->SetVisibility(leaf->GetName() == "Sketcher");

  // Started at the root, it derives the flags of the nodes between root and leaves from their
  // children; the root stays visible through MechanicalDesign.
  manager->CheckIntermediateNodeVisibility(root->GetModel());
  EXPECT_FALSE(infrastructure->GetVisibility()) << "all its children are hidden";
  EXPECT_TRUE(mechanical->GetVisibility()) << "one child is visible";
  EXPECT_TRUE(root->GetModel()->GetVisibility());

  KELAfrModelBase *sketcher = mechanical->GetFirstChild()->GetNextSibling();
  // Judges the given node by its direct children alone. Sketcher has none, so it is turned off
  // although it was visible, which is why the method suits inner nodes.
  manager->SetIntermediateNodeVisibility(sketcher);
  EXPECT_FALSE(sketcher->GetVisibility()) << "a leaf has no visible child";
  infrastructure->GetFirstChild()->SetVisibility(true);
  manager->SetIntermediateNodeVisibility(infrastructure);
  EXPECT_TRUE(infrastructure->GetVisibility());

  // The nodes checked include leaves hidden by the loops above and Sketcher, hidden by the call on
  // it, so both levels are covered.
  manager->ShowAllTreeNodes();
  for (KELAfrModelBase *node : {infrastructure, mechanical, sketcher, mechanical->GetFirstChild()})
    EXPECT_TRUE(node->GetVisibility()) << node->GetName();
}
} // namespace
