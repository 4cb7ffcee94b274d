//===- KELVidMdlTest.cpp - Tree view model, completion proxy, tree view ---===//
#include "KELVidCtlTreeView.h"
#include "KELVidMdlCompletionProxy.h"
#include "KELVidMdlTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
/// MainPreferences > General (Display, Search), Drafting (Dimensions), Tools.
class KELVidMdlTest : public testing::Test {
protected:
  // The order of the AddChild calls is the order of the rows, which the tests on siblings, row
  // numbers and shown names depend on.
  void SetUp() override {
    general = tree->GetRoot()->AddChild("General");
    display = general->AddChild("Display", "Display settings");
    search = general->AddChild("Search", "Search options");
    drafting = tree->GetRoot()->AddChild("Drafting");
    dimensions = drafting->AddChild("Dimensions");
    tools = tree->GetRoot()->AddChild("Tools");
    proxy->SetSourceModel(tree.Get());
  }

  /// The names of the rows the proxy shows below `parent`.
  std::vector<std::string> ShownBelow(KELVidMdlTreeNode *parent) const {
    std::vector<std::string> names;
    // Rows are numbered as the proxy shows them, without the filtered ones, so the count and the
    // index must both come from the proxy and not from the tree.
    for (int row = 0; row < proxy->GetRowCount({parent}); ++row)
      names.push_back(proxy->GetIndex(row, {parent}).node->GetName().Str());
    return names;
  }

  KELSmartPtr<KELVidMdlTree> tree = KELSmartPtr<KELVidMdlTree>::Adopt(new KELVidMdlTree("MainPreferences"));
  KELSmartPtr<KELVidMdlCompletionProxy> proxy =
      KELSmartPtr<KELVidMdlCompletionProxy>::Adopt(new KELVidMdlCompletionProxy());
  // Plain pointers into the tree, which holds the nodes; they are valid while `tree` lives and are
  // set in SetUp.
  KELVidMdlTreeNode *general, *display, *search, *drafting, *dimensions, *tools;
};

TEST_F(KELVidMdlTest, FindsNodesByNameAndByPath) {
  // The search goes below the first level: Dimensions is a child of Drafting, not of the root.
  EXPECT_EQ(tree->GetChildElement("Dimensions"), dimensions);
  EXPECT_EQ(tree->GetChildElement("Nowhere"), nullptr);
  // A path begins with the name of the root and must name every level. Either slash separates the
  // names and case is ignored, whereas GetPath writes backslashes.
  EXPECT_EQ(tree->FindNodeByPath("MainPreferences\\General\\Search"), search);
  EXPECT_EQ(tree->FindNodeByPath("mainpreferences/general/DISPLAY"), display);
  EXPECT_EQ(tree->FindNodeByPath("MainPreferences"), tree->GetRoot());
  EXPECT_EQ(tree->FindNodeByPath("AllPreferences\\General"), nullptr);
  // Search exists, but under General; a path that skips a level finds nothing.
  EXPECT_EQ(tree->FindNodeByPath("MainPreferences\\Search"), nullptr);
  EXPECT_EQ(display->GetPath(), KELString("MainPreferences\\General\\Display"));
  EXPECT_EQ(display->GetDisplayText(), KELUnicodeString("Display settings"));
  EXPECT_EQ(general->GetDisplayText(), KELUnicodeString("General")); // the name while no text is set
}

TEST_F(KELVidMdlTest, WalksSiblingsAndRefusesCycles) {
  EXPECT_EQ(general->GetFirstChild(), display);
  EXPECT_EQ(display->GetNextSibling(), search);
  EXPECT_EQ(search->GetNextSibling(), nullptr);
  EXPECT_EQ(drafting->GetRow(), 1);
  // Rows count from 0 among siblings; the root has no siblings to be counted with and gives -1.
  EXPECT_EQ(tree->GetRoot()->GetRow(), -1);
  // General is the parent of Display, so adopting it would close a loop; adopting itself would do
  // the same.
  EXPECT_FALSE(display->AdoptChild(general));
  EXPECT_FALSE(display->AdoptChild(display));
  // Adopting moves the node: Drafting loses it, and its path follows the new parent.
  EXPECT_TRUE(tools->AdoptChild(dimensions));
  EXPECT_EQ(dimensions->GetPath(), KELString("MainPreferences\\Tools\\Dimensions"));
  EXPECT_EQ(drafting->GetChildCount(), 0);
}

TEST_F(KELVidMdlTest, KeepsSelectionInOrderAndExpandsAncestors) {
  // SetSelected replaces the whole selection, while SetNodeSelected adds to it. Search stays first
  // because it was selected first, although Display precedes it in the tree, and selecting Display
  // twice keeps it once.
  tree->SetSelected(search);
  tree->SetNodeSelected(display, true);
  tree->SetNodeSelected(display, true);
  EXPECT_EQ(tree->GetSelectedNodes(), (std::vector<KELVidMdlTreeNode *>{search, display}));
  tree->SetSelected(tools);
  EXPECT_EQ(tree->GetSelectedNodes(), (std::vector<KELVidMdlTreeNode *>{tools}));
  auto stranger = KELSmartPtr<KELVidMdlTreeNode>::Adopt(new KELVidMdlTreeNode("Stranger"));
  // The node belongs to no tree, so selecting it has no effect.
  tree->SetNodeSelected(stranger.Get(), true);
  EXPECT_FALSE(tree->IsSelected(stranger.Get()));
  // Opens the nodes above Display up to the root and leaves its sibling Search closed.
  tree->ExpandTo(display);
  EXPECT_TRUE(general->IsExpanded());
  EXPECT_TRUE(tree->GetRoot()->IsExpanded());
  EXPECT_FALSE(search->IsExpanded());
}

TEST_F(KELVidMdlTest, ARowIsKeptWhileADescendantMatches) {
  // "General" does not contain the filter text; it is shown because Display below it does. Search
  // has no such reason and is left out.
  proxy->SetFilterText("display");
  EXPECT_EQ(ShownBelow(tree->GetRoot()), (std::vector<std::string>{"General"}));
  EXPECT_EQ(ShownBelow(general), (std::vector<std::string>{"Display"}));
  // Filled in by FilterAcceptsRow. The variable is reused for Drafting while it is still true, so
  // the refusal has to set it back to false.
  bool descend = false;
  EXPECT_TRUE(proxy->FilterAcceptsRow({general}, "display", descend));
  EXPECT_TRUE(descend);
  EXPECT_FALSE(proxy->FilterAcceptsRow({drafting}, "display", descend));
  EXPECT_FALSE(descend);
  EXPECT_FALSE(proxy->IsRowShown({search}));

  // Now a row must match by itself. General does not, so it disappears and takes the matching
  // Display with it.
  proxy->SetKeepRowsOfMatchingDescendants(false);
  EXPECT_TRUE(ShownBelow(tree->GetRoot()).empty());
  EXPECT_FALSE(proxy->IsRowShown({display})); // matches, but its parent is not shown
}

TEST_F(KELVidMdlTest, MatchesIgnoringCaseUnlessCaseSensitive) {
  proxy->SetFilterText("SEARCH");
  EXPECT_TRUE(proxy->IsRowShown({search}));
  // The new setting applies to the filter text already set; it does not have to be set again.
  proxy->SetCaseSensitive(true);
  EXPECT_FALSE(proxy->IsRowShown({search}));
  proxy->SetFilterText("Search");
  EXPECT_TRUE(proxy->IsRowShown({search}));
}

TEST_F(KELVidMdlTest, TheDisabledFlagAndAnEmptyFilterShowEveryRow) {
  proxy->SetFilterText("nothing matches this");
  EXPECT_EQ(proxy->GetRowCount({tree->GetRoot()}), 0);
  // The flag overrides the filter text, which stays set, so all rows come back although none of
  // them matches.
  proxy->SetFilterDisabledFlag(true);
  EXPECT_TRUE(proxy->GetFilterDisabledState());
  EXPECT_EQ(ShownBelow(tree->GetRoot()), (std::vector<std::string>{"General", "Drafting", "Tools"}));
  EXPECT_TRUE(proxy->IsRowShown({dimensions}));
  proxy->SetFilterDisabledFlag(false);
  // With the flag off again, it is the empty text alone that lets every row through.
  proxy->SetFilterText("");
  EXPECT_EQ(ShownBelow(general), (std::vector<std::string>{"Display", "Search"}));
}

TEST_F(KELVidMdlTest, MatchModesCompareTheWholeTextOrItsStart) {
  using Mode = KELVidMdlCompletionProxy::MatchMode;
  struct Case {
    Mode mode;
    const char *text;
    const char *filter;
    bool matches;
  };
  // Exact tells "10" and "-1" from "1", which matters for numbers matched as text. StartsWith
  // refuses "Big grid", where "gr" appears only later, and Contains accepts it.
  const Case cases[] = {
      {Mode::Contains, "10", "1", true},
      {Mode::Exact, "10", "1", false},
      {Mode::Exact, "1", "1", true},
      {Mode::Exact, "-1", "1", false},
      {Mode::StartsWith, "Grid", "gr", true},
      {Mode::StartsWith, "Big grid", "gr", false},
      {Mode::Contains, "Big grid", "gr", true},
  };
  for (const Case &c : cases) {
    // All cases share one proxy and the mode stays set, so each case has to choose its own.
    proxy->SetMatchMode(c.mode);
    EXPECT_EQ(proxy->TextMatches(c.text, c.filter), c.matches) << c.text << " / " << c.filter;
  }
}

/// An element with one integer property.
class Flagged : public KELBaseUnknown {
public:
  explicit Flagged(int value) : value(value) {}
  int value;
};

/// Matches rows by their element's property and accepts all with an empty
/// filter text without deciding about the rows below.
class PropertyProxy : public KELVidMdlCompletionProxy {
public:
  // The cast gives null for a row without an element or with one of another type. Such a row gets
  // an empty text, which cannot equal a number.
  KELUnicodeString GetRowFilterText(const KELVidMdlIndex &index) const override {
    auto *element = dynamic_cast<Flagged *>(GetElement(index));
    return element ? KELUnicodeString::Format("%d", element->value) : KELUnicodeString();
  }
  bool FilterAcceptsRow(const KELVidMdlIndex &index, const KELUnicodeString &filterText, bool &descend) const override {
    // Returns without touching `descend`, so the caller must have given it a value beforehand.
    if (filterText.IsEmpty())
      return true;
    // The base class does the matching and reads the row's text through the virtual
    // GetRowFilterText, so it compares the numbers supplied above.
    return KELVidMdlCompletionProxy::FilterAcceptsRow(index, filterText, descend);
  }
};

TEST_F(KELVidMdlTest, ADerivedProxyMatchesThroughItsOwnRowTexts) {
  auto flagged = KELSmartPtr<PropertyProxy>::Adopt(new PropertyProxy());
  flagged->SetSourceModel(tree.Get());
  flagged->SetMatchMode(KELVidMdlCompletionProxy::MatchMode::Exact);
  // Tools is left out on purpose of the check below that a row without an element fails the
  // filter.
  for (auto [node, value] : {std::pair{general, 0}, {display, 1}, {search, -1}, {drafting, 1}, {dimensions, 0}}) {
    auto element = KELSmartPtr<Flagged>::Adopt(new Flagged(value));
    // The local reference ends with each round, so the node has to keep its own for the element to
    // be found later.
    node->SetElement(element.Get());
  }
  // Dimensions holds 0 and is still shown, because the filter text is empty at this point; with
  // "1" it is hidden.
  EXPECT_TRUE(flagged->IsRowShown({dimensions})); // empty filter text: accepted, rows below asked too
  flagged->SetFilterText("1");
  EXPECT_TRUE(flagged->IsRowShown({display}));
  EXPECT_TRUE(flagged->IsRowShown({general})); // kept for Display
  EXPECT_FALSE(flagged->IsRowShown({search})); // "-1" is not "1"
  EXPECT_FALSE(flagged->IsRowShown({dimensions}));
  EXPECT_FALSE(flagged->IsRowShown({tools})); // no element: empty row text
  EXPECT_EQ(flagged->GetRowFilterText({search}), KELUnicodeString("-1"));
}

TEST_F(KELVidMdlTest, ResetTellsTheObservers) {
  int resets = 0;
  // The id is what removes the observer again. The second Reset comes after the removal, so the
  // count stays at 1.
  int id = proxy->AddResetObserver([&] { ++resets; });
  proxy->Reset();
  proxy->RemoveResetObserver(id);
  proxy->Reset();
  EXPECT_EQ(resets, 1);
}

TEST_F(KELVidMdlTest, TheTreeViewShowsAndSelectsOnlyTheRowsThatPass) {
  auto view = KELSmartPtr<KELVidCtlTreeView>::Adopt(new KELVidCtlTreeView("MainPreferences"));
  view->SetModel(tree.Get());
  auto installed = KELSmartPtr<KELVidMdlCompletionProxy>::Adopt(new KELVidMdlCompletionProxy());
  // The view hands its model to the proxy, which is why the test sets no source model on it.
  view->SetCompletionProxy(installed.Get());
  EXPECT_EQ(installed->GetSourceModel(), tree.Get());
  // Only Dimensions matches. Drafting stays visible as its parent, while General and Tools are
  // filtered out.
  installed->SetFilterText("dim");
  std::vector<std::string> reported;
  view->AddCallback(KELVidCtlTreeView::SelectionChangedEvent,
                    [&](KELVidWidget &, const KELString &, const KELUnicodeString &value) {
                      reported.push_back(value.ConvertToUTF8());
                    });

  // Display is in the tree, but the filter hides it, so it cannot be selected and nothing is
  // reported.
  EXPECT_EQ(view->HandleUserInput(KELVidCtlTreeView::SelectionChangedEvent, "Display"), E_INVALIDARG);
  EXPECT_EQ(view->HandleUserInput(KELVidCtlTreeView::SelectionChangedEvent, "Dimensions"), S_OK);
  // A row can be given by its path as well as by its name. Expanding does not count as a
  // selection, so `reported` keeps its single entry.
  EXPECT_EQ(view->HandleUserInput(KELVidCtlTreeView::ExpandEvent, "MainPreferences/Drafting"), S_OK);
  EXPECT_EQ(reported, (std::vector<std::string>{"Dimensions"}));
  EXPECT_EQ(tree->GetSelectedNodes(), (std::vector<KELVidMdlTreeNode *>{dimensions}));
  EXPECT_TRUE(drafting->IsExpanded());

  nlohmann::json snapshot;
  view->WriteSnapshot(snapshot);
  const nlohmann::json &root = snapshot["tree"];
  EXPECT_EQ(snapshot["filtered"], true);
  EXPECT_EQ(root["name"], "MainPreferences");
  // The snapshot follows the filter: of the three nodes below the root, only Drafting is written.
  ASSERT_EQ(root["children"].size(), 1u);
  EXPECT_EQ(root["children"][0]["name"], "Drafting");
  EXPECT_EQ(root["children"][0]["expanded"], true);
  EXPECT_EQ(root["children"][0]["children"][0]["text"], "Dimensions");
  EXPECT_EQ(root["children"][0]["children"][0]["selected"], true);
}
} // namespace
