//===- KELAfrSearchSessionTest.cpp - A search over the index and its end --===//
#include "KELAfrSearchSession.h"

#include "KELScopedVariables.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Calls = std::vector<std::string>;
using Paths = std::vector<std::string>;

/// Records the window steps a search asks for.
class RecordingHost : public KELIAfrSearchHost {
public:
  void RecordExpandStateOfPagesBeforeSearch() override { calls.push_back("record expand states"); }
  // Options and settings are handed over without being recorded, so they do not appear in the call
  // lists; tests look at the fields directly.
  KELAfrSearchOptions ReadSearchOptions() override { return options; }
  KELAfrSearchSettings GetSearchSettings() const override { return settings; }
  void SetSearchSettings(const KELAfrSearchSettings &changed) override { settings = changed; }
  void ShowAllTreeNodes() override { calls.push_back("show all tree nodes"); }
  void InstallTreeFilterProxy(const KELString &tree) override { calls.push_back("filter " + tree.Str()); }
  void RestorePageContent() override { calls.push_back("restore page content"); }
  void SetSelected(const KELString &path) override { calls.push_back("select " + path.Str()); }
  void RestoreExpandStateOfPagesBeforeSearch(const KELString &path) override {
    calls.push_back("restore expand states " + path.Str());
  }
  KELString GetActivePath() const override { return activePath; }
  void SetBusyCursor() override { calls.push_back("busy cursor"); }
  void PresentSearchResult() override { calls.push_back("present"); }

  /// The calls made since the last look, forgotten.
  Calls Take() { return std::exchange(calls, Calls()); }

  KELAfrSearchOptions options;
  KELAfrSearchSettings settings;
  // The page open in the window. A test sets it to "ShowFullSearchResult" to act as if the search
  // result were being shown.
  KELString activePath = "MainPreferences\\General";
  Calls calls;
};

// "colour" stands in a page title (Lines), in a group title and two item titles (Display), but for
// Names only in the path and the names, which must not match. The section title "line type" keeps
// its blank, while the Lines item is "linetype".
const char *const sampleIndex =
    "SystemPath=MainPreferences/General/Display.xml@#@PageName=Display#PageTitle=display@#@"
    "GroupName=Colours#GroupTitle=colours@#@ItemName=Background#ItemTitle=backgroundcolour@#@"
    "ItemName=Grid#ItemTitle=gridcolour@#@GroupName=LineMore#GroupTitle=line type@#@\n"
    "SystemPath=MainPreferences/General/Lines.xml@#@PageName=Lines#PageTitle=linecolour@#@"
    "ItemName=Style#ItemTitle=linetype@#@\n"
    "SystemPath=AllPreferences/colour/Names.xml@#@PageName=colourNames#PageTitle=names@#@"
    "ItemName=colourA#ItemTitle=first@#@\n"
    "SystemPath=MainPreferences/Größe/Size.xml@#@PageName=Size#PageTitle=größe@#@\n";

const char *const display = "MainPreferences/General/Display.xml";
const char *const lines = "MainPreferences/General/Lines.xml";

// Order and repeated paths are kept, since tests check both.
Paths ToPaths(const KELListValKELUnicodeString &list) {
  Paths paths;
  for (const KELUnicodeString &path : list)
    paths.push_back(path.ConvertToUTF8());
  return paths;
}

/// A user settings folder holding the index file of the language "English",
/// and a session over records of its own.
class KELAfrSearchSessionTest : public testing::Test {
protected:
  // KELDevelopmentStage is taken away so that a value from outside cannot add page path lines to
  // the output compared below.
  KELAfrSearchSessionTest()
      : variables({{"KELUILanguage", "English"},
                   {"KELUserSettingPath", folder.Path().string()},
                   {"KELMsgCatalogPath", (folder.Path() / "msgcatalog").string()},
                   {"KELDevelopmentStage", std::nullopt}}) {}

  // The name has to fit the "English" set in the constructor, or the session finds no index.
  void WriteIndex(const std::string &text) { folder.Write("MePrefSearchIndexEnglish.txt", text); }

  /// Searches `text`; gives what went to standard output.
  std::string Search(const char *text, KELListValKELUnicodeString &results) {
    testing::internal::CaptureStdout();
    session.SearchIndex(KELUnicodeString(text), results);
    return testing::internal::GetCapturedStdout();
  }
  Paths Search(const char *text) {
    KELListValKELUnicodeString results;
    Search(text, results);
    return ToPaths(results);
  }

  // Members are made in this order and each needs earlier ones: the variables take the folder's
  // path, the records the folding, and the session the host, records and folding. Moving one above
  // what it uses would hand over an object not yet made.
  KELTempDir folder;
  KELScopedVariables variables;
  RecordingHost host;
  KELAfrAccentFolding folding{"English"};
  KELAfrSearchIndexRecords records{folding};
  KELAfrSearchSession session{host, records, folding};
};
} // namespace

TEST_F(KELAfrSearchSessionTest, FindsPageThenGroupThenItemHitsAndKeepsEachPageOnce) {
  WriteIndex(sampleIndex);
  KELListValKELUnicodeString results;
  // The start line shows the text as typed, while the search itself uses "colour", without the
  // blank and in lower case.
  const std::string output = Search("Col our", results);
  EXPECT_EQ(output, "\n ***** Search Start : Col our***********\n ***** Search End ***********");
  // Lines by its page title; Display by a group and two items; Names only by its path and names.
  EXPECT_EQ(ToPaths(results), (Paths{lines, display, display, display}));
  // The list filled by SearchIndex has one path for each hit, Display three times; this one names
  // each page once, in the order of its first hit.
  EXPECT_EQ(ToPaths(session.GetSearchResultPaths()), (Paths{lines, display}));
  EXPECT_EQ(ToPaths(session.GetLastHits().groups), (Paths{display}));
  EXPECT_EQ(host.Take(), (Calls{"record expand states", "restore page content", "busy cursor", "present"}));
  KELUnicodeString text;
  EXPECT_EQ(session.GetSearchState(text), 1);
  EXPECT_EQ(text, KELUnicodeString("colour"));
  EXPECT_EQ(session.GetPathBeforeSearch(), KELString("MainPreferences\\General"));
}

TEST_F(KELAfrSearchSessionTest, TheSameTextShowsTheLastResultAgainWithoutSearching) {
  WriteIndex(sampleIndex);
  KELListValKELUnicodeString results;
  Search("Colour", results);
  // Drops the calls of the first search, so the next check sees only those of the second.
  host.Take();

  KELListValKELUnicodeString again;
  EXPECT_EQ(Search("colour", again), "") << "no scan of the records";
  // A repeated text leaves the caller's list unfilled. Whoever needs the pages then has to ask
  // GetSearchResultPaths.
  EXPECT_TRUE(again.IsEmpty());
  EXPECT_EQ(host.Take(), Calls{"present"});
  EXPECT_EQ(ToPaths(session.GetSearchResultPaths()), (Paths{lines, display}));

  // "Colour" differs from the stored "colour": it is searched again, and the
  // expand states are not recorded a second time.
  EXPECT_NE(Search("Colour", again).find("Search Start : Colour"), std::string::npos);
  EXPECT_EQ(ToPaths(again), (Paths{lines, display, display, display}));
  EXPECT_EQ(host.Take(), (Calls{"restore page content", "busy cursor", "present"}));
}

TEST_F(KELAfrSearchSessionTest, BlanksAreDroppedFromTheTextButNotFromSectionTitles) {
  WriteIndex(sampleIndex);
  // The text becomes "linetype", which is not contained in "line type", so Display is not found.
  EXPECT_EQ(Search("Line Type"), Paths{lines}) << "the item titled linetype, not the section titled line type";
  EXPECT_EQ(Search("zzz"), Paths{});
  EXPECT_EQ(session.IsSearchActive(), 1) << "a search without a match is still shown";
  EXPECT_EQ(host.calls.back(), "present");
}

TEST_F(KELAfrSearchSessionTest, TheIndexIsReadOnceUntilItIsForgotten) {
  WriteIndex(sampleIndex);
  // Each search here uses another text, "display", "displ" and "disp", because a repeated one
  // would show the last result without looking at the records.
  EXPECT_EQ(Search("display"), Paths{display});
  WriteIndex("SystemPath=New.xml@#@PageName=New#PageTitle=display@#@\n");
  EXPECT_EQ(Search("displ"), Paths{display}) << "the file read first still answers";
  records.Forget();
  EXPECT_EQ(Search("disp"), Paths{"New.xml"});
}

TEST_F(KELAfrSearchSessionTest, WithoutAnIndexFileTheSearchStopsSilently) {
  KELListValKELUnicodeString results;
  EXPECT_EQ(Search("Colour", results), "");
  EXPECT_TRUE(results.IsEmpty());
  // The search stops before the busy cursor, and nothing is presented, but the expand states and
  // the page content have been dealt with by then.
  EXPECT_EQ(host.Take(), (Calls{"record expand states", "restore page content"}));
  KELUnicodeString text;
  // The text is stored although no search is active. The shortcut for a repeated text therefore
  // cannot rest on the text alone, or the search below would find nothing.
  EXPECT_EQ(session.GetSearchState(text), 0);
  EXPECT_EQ(text, KELUnicodeString("colour"));

  // Once there is an index, the same text searches: nothing was shown for it.
  WriteIndex(sampleIndex);
  EXPECT_EQ(Search("colour"), (Paths{lines, display, display, display}));
}

TEST_F(KELAfrSearchSessionTest, AnEmptyTextEndsTheSearchOnThePageShownBefore) {
  WriteIndex(sampleIndex);
  Search("Colour");
  // The second search starts from the result page. The path to return to must stay the one
  // recorded by the first, which the calls below confirm.
  host.activePath = "ShowFullSearchResult";
  Search("linetype");
  host.Take();
  KELListValKELUnicodeString results;
  EXPECT_EQ(Search("", results), "");
  // The path comes back with slashes although the host gave it with a backslash. The page is
  // selected before its expand states are restored.
  EXPECT_EQ(host.Take(), (Calls{"restore page content", "select MainPreferences/General",
                                "restore expand states MainPreferences/General"}));
  // Filled beforehand to show that the stored text is cleared and handed out as empty.
  KELUnicodeString text("left over");
  EXPECT_EQ(session.GetSearchState(text), 0);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(ToPaths(session.GetSearchResultPaths()), Paths{lines}) << "kept for the result's groups";

  Search("");
  EXPECT_TRUE(host.Take().empty()) << "no search to end";
}

TEST_F(KELAfrSearchSessionTest, EndingWithoutAPageShownBeforeOnlyResetsTheState) {
  WriteIndex(sampleIndex);
  // The result page is already active at the first search, so there is no page to go back to, and
  // the end makes neither a select nor an expand state call.
  host.activePath = "ShowFullSearchResult";
  Search("Colour");
  host.Take();
  Search("");
  EXPECT_EQ(host.Take(), Calls{"restore page content"});
  EXPECT_EQ(session.IsSearchActive(), 0);
}

TEST_F(KELAfrSearchSessionTest, TreeFilteringOnPutsTheFiltersOnBothTrees) {
  WriteIndex(sampleIndex);
  // Filtering is 1, and expand option 1 with its switch on takes the stored 3, which gives the
  // settings checked below. The filters go on after all nodes are shown and before the page
  // content is restored.
  host.options = {true, 1, 1, 3, true, false};
  Search("Colour");
  EXPECT_EQ(host.Take(), (Calls{"record expand states", "show all tree nodes", "filter AllPreferences",
                                "filter MainPreferences", "restore page content", "busy cursor", "present"}));
  EXPECT_EQ(host.settings, (KELAfrSearchSettings{false, 3}));

  // The options are read again at each search, so the change takes effect while a search is
  // active: no nodes are shown and no filters installed.
  host.options.treeFiltering = 0;
  Search("Lines");
  EXPECT_EQ(host.Take(), (Calls{"restore page content", "busy cursor", "present"}));
}

TEST_F(KELAfrSearchSessionTest, PagePathsAreTracedAtADevelopmentStage) {
  // Replaces the fixture's unset value until the end of this test.
  KELScopedVariables stage({{"KELDevelopmentStage", "1"}});
  WriteIndex(sampleIndex);
  KELListValKELUnicodeString results;
  EXPECT_EQ(Search("names", results), "\n ***** Search Start : names***********"
                                      "\n## 1 PagePath: AllPreferences/colour/Names.xml"
                                      "\n ***** Search End ***********");
}

// Both sides are folded with the language's table, while the page path stays as written.
TEST(KELAfrSearchSessionGerman, FoldsTextAndTitlesAlike) {
  KELTempDir folder;
  folder.Write("MePrefSearchIndexGerman.txt", sampleIndex);
  KELScopedVariables variables({{"KELUILanguage", "German"}, {"KELUserSettingPath", folder.Path().string()}});
  RecordingHost host;
  KELAfrAccentFolding german("German");
  // Records and session get the same folding. With different ones, the folded text and the folded
  // titles would no longer meet.
  KELAfrSearchIndexRecords records(german);
  KELAfrSearchSession session(host, records, german);
  // All three become "groesse": the first as typed, the second by "ö" to "oe" and "ß" to "ss", the
  // third by lower case and "ö" to "oe". The title "größe" folds to the same.
  for (const char *text : {"groesse", "Größe", "GRÖSSE"}) {
    KELListValKELUnicodeString results;
    // The start and end lines are caught only to keep them out of the test's own output.
    testing::internal::CaptureStdout();
    session.SearchIndex(KELUnicodeString(text), results);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ToPaths(results), Paths{"MainPreferences/Größe/Size.xml"}) << text;
  }
}
