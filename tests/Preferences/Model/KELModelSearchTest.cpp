//===- KELModelSearchTest.cpp - Pages, groups, sections and items answer a search ===//
#include "KELCAfrComponentServices.h"
#include "KELEnvironment.h"
#include "KELModelTestSupport.h"
#include "KELVidGPLabel.h"

#include <cstdlib>

namespace {
/// The model tests with the test manager in place: it folds German and
/// records how the user leaves a search.
class KELModelSearchTest : public KELModelTest {
protected:
  void SetUp() override {
    KELModelTest::SetUp();
    // The base TearDown withdraws the manager again, so no counterpart is needed in this class.
    UseManager();
    unsetenv("Highlight_Search_OFF");
    // Values of environment variables are kept once read, so each change of the variable must be
    // followed by this call; otherwise an earlier answer would still be used.
    KELEnvironment::ForgetKeptValues();
  }
  void TearDown() override {
    unsetenv("Highlight_Search_OFF");
    KELEnvironment::ForgetKeptValues();
    KELModelTest::TearDown();
  }

  /// An item titled `title` on a page of its own, with a view holding one label of `label`.
  KELSmartPtr<KELAfrPrefItem> ItemWithLabel(const char *title, const char *label) {
    // The page is stored in the fixture because the caller receives just the item, and the page
    // has to outlive this helper.
    pages.push_back(MakePage("P", "ModelRepo"));
    KELSmartPtr<KELAfrPrefItem> item = AddItem(*pages.back(), "S");
    item->SetTitle(title);
    // The view must be created before the label, which takes it as its parent.
    item->GenericRepCreation(nullptr);
    labels.push_back(KELSmartPtr<KELVidGPLabel>::Adopt(new KELVidGPLabel(item->GetModelView(), "Title")));
    labels.back()->SetText(label);
    return item;
  }

  // Both vectors grow with each ItemWithLabel call, so back() belongs to the latest item. Members
  // are destroyed in reverse order, which releases the labels before the pages.
  std::vector<KELSmartPtr<KELCAfrPreferencePage>> pages;
  std::vector<KELSmartPtr<KELVidGPLabel>> labels;
};

TEST_F(KELModelSearchTest, AnItemMatchesItsTitleWithoutBlanksAndFoldedAndIsHiddenOtherwise) {
  struct Case {
    const char *title;
    const char *text;
    bool matches;
  };
  const Case cases[] = {
      {"Background Colour", "colour", true},
      {"Background Colour", "backgroundcolour", true}, // the text has no blanks, the title loses its own
      {"Schriftgröße", "groesse", true},               // both sides folded (German)
      {"Schriftgroesse", "größe", true},
      {"Display", "colour", false},
  };
  // Each case gets a page and item of its own, so visibility left by one search cannot influence
  // the next.
  for (const Case &c : cases) {
    KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
    KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "S");
    item->SetTitle(c.title);
    // MatchSearchText is a question and an action at once: it returns the answer and also shows or
    // hides the item. "Display" against "colour" gives false and visibility 0, and ClearSearch
    // then brings it back to 1.
    EXPECT_EQ(item->MatchSearchText(c.text), c.matches) << c.title << " / " << c.text;
    EXPECT_EQ(item->GetItemVisibility(), c.matches ? 1 : 0) << c.title << " / " << c.text;
    item->ClearSearch(c.text);
    EXPECT_EQ(item->GetItemVisibility(), 1) << "cleared: " << c.title;
  }
}

TEST_F(KELModelSearchTest, ItemsMatchTheirOptionTitlesAndSpecialKinds) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  // "Open" has no ".MaxIndex": its options run up to the first missing title.
  KELSmartPtr<KELAfrPrefItem> radio = AddItem(*page, "Open", "Radio");
  // The title contains neither search text, so both answers below come from the option titles.
  radio->SetTitle("Mode");
  EXPECT_TRUE(radio->MatchSearchText("widest"));
  EXPECT_FALSE(radio->MatchSearchText("third"));
  KELSmartPtr<KELAfrPrefItem> tools = AddItem(*page, "Tools", "DialogToolsOptionPage");
  // AddItem titled the item "Tools", which does not contain the text; the control type alone makes
  // it match.
  EXPECT_TRUE(tools->MatchSearchText("anything"));
  // A custom control of a page not expanded has nothing to look at yet.
  KELSmartPtr<KELAfrPrefItem> custom = AddItem(*page, "Custom", "CustomControl");
  EXPECT_TRUE(custom->MatchSearchText("anything"));
  KELSmartPtr<KELAfrPrefItem> hidden = AddItem(*page, "Hidden");
  // Its title "Hidden" does contain the search text, so the refusal below is due to the visibility
  // alone.
  hidden->SetItemVisibility(0);
  EXPECT_FALSE(hidden->MatchSearchText("hidden")) << "an invisible item does not match";
  // Clearing undoes what a search hid. This item was invisible beforehand and has to stay so.
  hidden->ClearSearch("hidden");
  EXPECT_EQ(hidden->GetItemVisibility(), 0);
}

TEST_F(KELModelSearchTest, TheHighlightLandsOnTheLabelsOwnCharacters) {
  struct Case {
    const char *label;
    const char *text;
    KELVidHighlight expected;
  };
  // A highlight is a start and a length in characters of the label as shown. "Background " takes
  // 11 characters, so "Colour" is {11, 6}. For "dcol" the run starts at the "d" at 9 and covers "d
  // Col", which is 5. "groesse" has seven letters but marks the five of "größe", starting at 7.
  const Case cases[] = {
      {"Background Colour", "colour", {11, 6}},
      {"Background Colour", "dcol", {9, 5}},     // found only without blanks: the blank is inside the run
      {"Schriftgröße", "groesse", {7, 5}},       // found only folded: "ö" and "ß" stand for two letters each
      {"Größe der Schrift", "groessed", {0, 7}}, // folded and without blanks
  };
  for (const Case &c : cases) {
    // Title and label carry the same text, so the title that matches and the label that is marked
    // agree.
    KELSmartPtr<KELAfrPrefItem> item = ItemWithLabel(c.label, c.label);
    ASSERT_TRUE(item->MatchSearchText(c.text)) << c.label;
    // Comparing with a vector of one element also rules out extra or repeated highlights.
    EXPECT_EQ(labels.back()->GetHighlights(), std::vector<KELVidHighlight>{c.expected}) << c.label << " / " << c.text;
    item->ClearSearch(c.text);
    EXPECT_TRUE(labels.back()->GetHighlights().empty()) << c.label;
  }
}

TEST_F(KELModelSearchTest, WithHighlightingOffNothingIsMarkedButNonMatchesAreStillHidden) {
  // SetUp has already cleared the variable and forgotten its value, so it is set here and the kept
  // value dropped once more before any item is searched.
  setenv("Highlight_Search_OFF", "1", 1);
  KELEnvironment::ForgetKeptValues();
  KELSmartPtr<KELAfrPrefItem> matching = ItemWithLabel("Grid Colour", "Grid Colour");
  // The switch affects the marking alone; the answer of the match stays true.
  EXPECT_TRUE(matching->MatchSearchText("colour"));
  EXPECT_TRUE(labels.back()->GetHighlights().empty());
  KELSmartPtr<KELAfrPrefItem> other = ItemWithLabel("Display", "Display");
  EXPECT_FALSE(other->MatchSearchText("colour"));
  EXPECT_EQ(other->GetItemVisibility(), 0);
}

TEST_F(KELModelSearchTest, AGroupMatchesByItsChildrenOrByItsFramedTitle) {
  struct Case {
    int border;
    const char *title;
    const char *childTitle;
    bool matches, groupVisible, childVisible;
  };
  // The return value and the visibility are listed apart because they can differ, as in the second
  // case. In the last case the child's title matches, which is enough for the group whatever its
  // own title or border.
  const Case cases[] = {
      // A framed group whose title holds the text shows everything it frames.
      {1, "Colours", "Grid", true, true, true},
      // Without a border the title keeps the group visible, but it is no match.
      {0, "Colours", "Grid", false, true, false},
      {1, "Display", "Grid", false, false, false},
      {0, "Display", "Grid Colour", true, true, true},
  };
  for (const Case &c : cases) {
    KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
    KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*page, "");
    group->SetBorder(c.border);
    group->SetTitle(c.title);
    KELSmartPtr<KELAfrPrefItem> child = AddItem(*group, "S");
    child->SetTitle(c.childTitle);
    std::string where = std::to_string(c.border) + " " + c.title + " / " + c.childTitle;
    EXPECT_EQ(group->MatchSearchText("colour"), c.matches) << where;
    EXPECT_EQ(group->GetVisibility(), c.groupVisible) << where;
    // Item visibility is an int while the group's is compared as a bool, hence the comparison with
    // 0.
    EXPECT_EQ(child->GetItemVisibility() != 0, c.childVisible) << where;
    // Clearing must show group and child again in each case, including those where the search
    // found nothing.
    group->ClearSearch("colour");
    EXPECT_TRUE(group->GetVisibility()) << where;
    EXPECT_EQ(child->GetItemVisibility(), 1) << where;
  }
}

TEST_F(KELModelSearchTest, ASectionTitleKeepsItsBlanks) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*page, "Extra");
  section->SetTitle("Line Type");
  KELSmartPtr<KELAfrPrefItem> child = AddItem(*section, "S");
  child->SetTitle("Width");
  // An item would lose the blank and match, but a section is compared as "line type", which does
  // not contain "linetype".
  EXPECT_FALSE(section->MatchSearchText("linetype"));
  EXPECT_FALSE(section->GetVisibility());
  // The failed search has hidden the section, so it is cleared before the next text is tried.
  section->ClearSearch("linetype");
  EXPECT_TRUE(section->GetVisibility());
  EXPECT_TRUE(section->MatchSearchText("type"));
  // A match in the section's title does not carry over to its children, unlike the title of a
  // framed group.
  EXPECT_EQ(child->GetItemVisibility(), 0);
  section->ClearSearch("type");
  // "width" does not occur in "Line Type", so the match comes from the child.
  EXPECT_TRUE(section->MatchSearchText("width")) << "a child's match is the section's";
}

TEST_F(KELModelSearchTest, APageShowsWhatMatchesHidesItselfWithoutAMatchAndClearsOnlyItsOwnSearch) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  page->SetTitle("Display Settings");
  KELSmartPtr<KELAfrPrefItem> grid = AddItem(*page, "Grid");
  grid->SetTitle("Grid Colour");
  KELSmartPtr<KELAfrPrefItem> text = AddItem(*page, "Text");
  text->SetTitle("Text Colour");
  KELSmartPtr<KELAfrPrefItem> size = AddItem(*page, "Size");

  // Surrounding blanks and upper case do not count: "  Colour " searches for "colour", and the
  // same search is cleared below under that plain form.
  EXPECT_TRUE(page->SearchInPage("  Colour "));
  EXPECT_TRUE(page->GetSearchStatus());
  EXPECT_TRUE(page->IsHighlightApplied());
  // Both visibilities are 1 for shown items, so a sum of 2 means that neither was hidden.
  EXPECT_EQ(grid->GetItemVisibility() + text->GetItemVisibility(), 2) << "two matches on one page";
  EXPECT_EQ(size->GetItemVisibility(), 0);
  page->ClearSearch("colour");
  EXPECT_FALSE(page->GetSearchStatus());
  EXPECT_EQ(size->GetItemVisibility(), 1);

  // No item title contains "settings", so the page title alone makes this a match.
  EXPECT_TRUE(page->SearchInPage("settings")) << "the page title holds it";
  EXPECT_TRUE(page->GetVisibility());
  page->ClearSearch("settings");
  EXPECT_FALSE(page->SearchInPage("nowhere"));
  EXPECT_FALSE(page->GetVisibility());
  page->ClearSearch("nowhere");
  EXPECT_TRUE(page->GetVisibility());

  // Without a search of its own the page changes nothing.
  size->SetItemVisibility(0);
  // A clear that did its work here would show the item again, as it did above after "colour"; the
  // 0 proves that the empty text was ignored.
  page->ClearSearch(KELUnicodeString());
  EXPECT_EQ(size->GetItemVisibility(), 0);
}

TEST_F(KELModelSearchTest, APageExpandedWhileASearchIsActiveIsFiltered) {
  // The manager's answers must be in place before the page is expanded, because no SearchInPage
  // call follows: expanding asks for the active search itself.
  manager.searchActive = 1;
  manager.searchText = "grid";
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("HelpPage", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> grid = AddItem(*page, "GridSpacing");
  grid->SetTitle("Grid Spacing");
  KELSmartPtr<KELAfrPrefItem> other = AddItem(*page, "Tolerance");
  page->SetExpandFlag(true);
  EXPECT_TRUE(page->IsHighlightApplied());
  EXPECT_EQ(grid->GetItemVisibility(), 1);
  EXPECT_EQ(other->GetItemVisibility(), 0);

  // Building the view again starts from a clean page and filters it once more.
  manager.searchText = "tolerance";
  // The clean start matters. The first filter hid the "Tolerance" item, and an invisible item does
  // not match, so without showing it again first it could not be found now.
  page->GenericRepCreation(nullptr);
  EXPECT_EQ(grid->GetItemVisibility(), 0);
  EXPECT_EQ(other->GetItemVisibility(), 1);
}

TEST_F(KELModelSearchTest, LeavingAResultNamesThePageFileOrTheGroupsNodeWithSlashes) {
  KELICAfrComponent *made = nullptr;
  // This page is instantiated from its file because the callback reports a page file path, and
  // pages built by MakePage are not loaded from a file.
  ASSERT_EQ(KELCAfrComponentServices::KELCAfrInstantiateComponent("ModelPages/HelpPage.xml", "HelpPage",
                                                                  "ModelHelpPage", &made),
            S_OK)
      << KELCAfrComponentServices::GetLastError();
  auto component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  auto *page = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel());
  ASSERT_NE(page, nullptr);
  // The failed search leaves the page hidden on purpose; otherwise its visibility after the
  // callback would prove nothing.
  ASSERT_TRUE(page->SearchInPage("nowhere") == false && !page->GetVisibility());
  KELSYPEventArgs args;
  page->ComeOutOfSearchContextCB(args);
  EXPECT_TRUE(page->GetVisibility()) << "the page's search is cleared first";
  KELString file = page->GetPageFilePath().ConvertToChar();
  // The expected path is brought to forward slashes too, so the comparison holds whichever
  // separator the platform uses.
  file.ReplaceAll("\\", "/");

  KELSmartPtr<KELCAfrPreferencePage> holder = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*holder, "");
  group->SetName("MainPreferences\\General\\Display");
  group->ComeOutOfSearchContextCB(args);
  // The vector records the calls in order: the page reports its file, then the group reports its
  // name with the backslashes turned into slashes.
  EXPECT_EQ(manager.left, (std::vector<std::string>{"page " + file.Str(), "group MainPreferences/General/Display"}));
  // The component is deleted by the instance name it was given when instantiated.
  KELCAfrComponentServices::KELCAfrDeleteComponent("ModelHelpPage");
}
} // namespace
