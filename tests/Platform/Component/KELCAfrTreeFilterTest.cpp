//===- KELCAfrTreeFilterTest.cpp - A tree component filtered by its completion proxy -===//
#include "KELAfrModelRoot.h"
#include "KELAfrPropertyBundle.h"
#include "KELCAfrTree.h"
#include "KELICAfrList.h"
#include "KELVidMdlCompletionProxy.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {
using Proxy = KELVidMdlCompletionProxy;

/// A tab holding the tree
///   Root: General (Display, Performance), Search (Index), Extensions
/// whose nodes show the texts below; the completion proxy matches them.
class KELCAfrTreeFilterTest : public testing::Test {
protected:
  // The proxy is made but not installed, so each test decides when filtering begins. Adopt takes
  // over the reference that new or CreateChild hands out.
  void SetUp() override {
    _tab = KELSmartPtr<KELCAfrComponent>::Adopt(new KELCAfrComponent("KELCAfrForm"));
    _tab->SetComponentName("Tab");
    _root = Add(*_tab, "Root", "All preferences");
    KELSmartPtr<KELICAfrComponent> general = Add(*_root, "General", "General");
    Add(*general, "Display", "Display");
    Add(*general, "Performance", "Performance");
    KELSmartPtr<KELICAfrComponent> search = Add(*_root, "Search", "Search and navigation");
    Add(*search, "Index", "Index files");
    Add(*_root, "Extensions", "Extensions");
    _proxy = KELSmartPtr<Proxy>::Adopt(new Proxy());
  }

  // The name serves for lookup and appears in the results of Shown() and Drawn(), while the
  // display text is what the proxy matches. The parent is a parameter, so a test can also build a
  // second tree.
  static KELSmartPtr<KELICAfrComponent> Add(KELICAfrComponent &parent, const char *name, const char *display) {
    KELAfrPropertyBundle bundle;
    bundle.SetText("Display", display);
    KELICAfrComponent *made = nullptr;
    EXPECT_EQ(parent.CreateChild("KELCAfrTree", name, &bundle, &made), S_OK) << name;
    return KELSmartPtr<KELICAfrComponent>::Adopt(made);
  }

  // Follows component names separated by slashes, starting below the root; an empty chain gives
  // the root and an unknown name gives null. For "General/Display" the first pass takes characters
  // 0 to 6 and goes on from 8, the second takes the rest and sets from to 16, past the size of 15,
  // which ends the loop. The pointer is borrowed: it stays good only while the tree holds the
  // node.
  KELICAfrComponent *Node(const std::string &chain) const {
    KELICAfrComponent *node = _root.Get();
    std::size_t from = 0;
    while (node && from < chain.size()) {
      std::size_t to = chain.find('/', from);
      to = to == std::string::npos ? chain.size() : to;
      node = node->FindChild(chain.substr(from, to - from)).Get();
      from = to + 1;
    }
    return node;
  }

  // Returns the status instead of checking it, because some tests expect a refusal.
  HRESULT Install(KELBaseUnknown *proxy) {
    return _root->SetProperty(KELCAfrTree::CompletionProxyProperty, KELSYPValue::Object(proxy));
  }

  /// The nodes the tree's snapshot shows, depth first; a hidden node hides
  /// the nodes below it, as the window draws them.
  std::string Shown() const {
    nlohmann::json snapshot;
    _root->WriteSnapshot(snapshot);
    std::string shown;
    CollectShown(snapshot, shown);
    return shown;
  }

  // Reads through a const reference, where operator[] cannot add a missing key, so each node
  // visited must carry "children", leaves included. The starting node itself is not listed.
  static void CollectShown(const nlohmann::json &node, std::string &shown) {
    for (const auto &child : node["children"]) {
      // Either flag being false drops the node together with everything below it. The filter's
      // answer appears in "visible", while the node's own GetVisibility() stays as it was.
      if (!child["visible"].get<bool>() || !child["model"]["visibility"].get<bool>())
        continue;
      shown += (shown.empty() ? "" : " ") + child["name"].get<std::string>();
      CollectShown(child, shown);
    }
  }

  /// The nodes whose views are drawn, depth first, as Shown().
  std::string Drawn() const {
    std::string drawn;
    CollectDrawn(*_root, drawn);
    return drawn;
  }

  // Walks the live widgets instead of a snapshot, so it shows what the last redraw left behind. A
  // node without a view counts as not drawn, and its children are not visited.
  static void CollectDrawn(const KELICAfrComponent &node, std::string &drawn) {
    for (const auto &child : node.GetChildren()) {
      KELSmartPtr<KELVidWidget> view = child->GetView();
      if (!view || !view->IsVisible())
        continue;
      drawn += (drawn.empty() ? "" : " ") + child->GetComponentName().Str();
      CollectDrawn(*child, drawn);
    }
  }

  // Members are destroyed in reverse order, so the proxy reference goes first and the tab's last.
  KELSmartPtr<KELCAfrComponent> _tab;
  KELSmartPtr<KELICAfrComponent> _root;
  KELSmartPtr<Proxy> _proxy;
};

// The order is depth first, as SetUp() adds the nodes. Root is absent because both collectors
// start with its children.
const char *kEveryNode = "General Display Performance Search Index Extensions";

TEST_F(KELCAfrTreeFilterTest, TheTreeShowsTheRowsItsProxyAcceptsWithTheirAncestors) {
  struct Case {
    const char *filterText;
    const char *shown;
  };
  // For "perf" only Performance matches; General stays because it is an ancestor, and Display
  // goes. "INDEX" finding "Index files" shows that case is ignored.
  const Case cases[] = {
      {"perf", "General Performance"},
      {"INDEX", "Search Index"},
      // An accepted row that is no match itself keeps none of its other rows.
      {"general", "General"},
      // Display holds no "e": below a matching row, a row that does not match is hidden.
      {"e", "General Performance Search Index Extensions"},
      {"nothing like it", ""},
      // The root row is no row of the tree: its text matches nothing below.
      {"All preferences", ""},
  };
  ASSERT_EQ(Install(_proxy.Get()), S_OK);
  EXPECT_EQ(_proxy->GetSourceModel()->GetDisplayText(_proxy->GetRootIndex()), KELUnicodeString("All preferences"))
      << "the tree gives the proxy its rows";
  for (const Case &c : cases) {
    // No Reset() is needed here: Shown() writes a new snapshot each time, which takes the current
    // filter text into account.
    _proxy->SetFilterText(c.filterText);
    EXPECT_EQ(Shown(), c.shown) << c.filterText;
  }
  // A node written on its own (an answer that carries only the nodes that
  // changed) asks the tree above it.
  _proxy->SetFilterText("perf");
  for (const auto &[chain, visible] : {std::pair{"General/Display", false}, std::pair{"General/Performance", true}}) {
    nlohmann::json alone;
    Node(chain)->WriteSnapshot(alone);
    EXPECT_EQ(alone["visible"].get<bool>(), visible) << chain;
  }
  // Search and Extensions are filtered out at this point, yet the list still counts them as
  // visible. Filtering must not write to the nodes' own state, or ending the filter could not
  // bring back the right rows.
  auto list = KELQueryInterface<KELICAfrList>(_root.Get());
  EXPECT_EQ(list->GetVisibleElements(), (KELListValKELString{"General", "Search", "Extensions"}))
      << "the nodes keep their own visibility";
  EXPECT_TRUE(Node("General/Display")->GetVisibility());
}

TEST_F(KELCAfrTreeFilterTest, EveryRowComesBackWhenTheFilterEndsOrTheProxyIsRemoved) {
  ASSERT_EQ(Install(_proxy.Get()), S_OK);
  _proxy->SetFilterText("index");
  ASSERT_EQ(Shown(), "Search Index");
  _proxy->SetFilterText("");
  EXPECT_EQ(Shown(), kEveryNode) << "an empty filter text";

  _proxy->SetFilterText("index");
  _proxy->SetFilterDisabledFlag(true);
  EXPECT_EQ(Shown(), kEveryNode) << "a disabled filter";
  // The text "index" outlives the disabled phase, so enabling the filter again narrows the rows
  // without setting it anew.
  _proxy->SetFilterDisabledFlag(false);
  ASSERT_EQ(Shown(), "Search Index");

  // An empty value and an object value holding null must both remove the proxy. It is installed
  // again on each pass because the previous pass took it out, and its text is still "index", so
  // seeing all rows proves the removal and not an empty filter.
  for (const KELSYPValue &none : {KELSYPValue(), KELSYPValue::Object(nullptr)}) {
    ASSERT_EQ(Install(_proxy.Get()), S_OK);
    ASSERT_EQ(_root->SetProperty(KELCAfrTree::CompletionProxyProperty, none), S_OK);
    EXPECT_EQ(Shown(), kEveryNode) << "the proxy removed";
    KELSYPValue held;
    ASSERT_EQ(_root->GetProperty(KELCAfrTree::CompletionProxyProperty, held), S_OK);
    EXPECT_EQ(held.GetObject(), nullptr);
  }
}

TEST_F(KELCAfrTreeFilterTest, ANodeHiddenByItsOwnVisibilityStaysHiddenWhateverTheProxyAccepts) {
  ASSERT_EQ(Install(_proxy.Get()), S_OK);
  _proxy->SetFilterText("display");
  // Display is the row that matches "display", yet its own visibility hides it. General remains,
  // as the ancestor of a row the proxy accepts.
  KELQueryInterface<KELICAfrList>(Node("General/Display"))->SetListVisibility(false);
  EXPECT_EQ(Shown(), "General");
  _proxy->SetFilterText("");
  EXPECT_EQ(Shown(), "General Performance Search Index Extensions");
}

TEST_F(KELCAfrTreeFilterTest, NodesAddedRenamedOrRemovedAfterTheProxyIsInstalledAreFiltered) {
  ASSERT_EQ(Install(_proxy.Get()), S_OK);
  _proxy->SetFilterText("tools");
  ASSERT_EQ(Shown(), "");
  // The new node matches "tools" by its display text, and Extensions appears only as its ancestor.
  Add(*Node("Extensions"), "Tools", "Tools of an add-on");
  EXPECT_EQ(Shown(), "Extensions Tools");

  // The text is changed on the node's model, not through the tree, and the filter must still
  // notice. Shown() lists component names, so the renamed node still appears as Display.
  auto *display = dynamic_cast<KELAfrModelRoot *>(Node("General/Display")->GetModel());
  display->SetDisplay("Display tools");
  EXPECT_EQ(Shown(), "General Display Extensions Tools");

  Node("Extensions")->RemoveChild(Node("Extensions/Tools"));
  EXPECT_EQ(Shown(), "General Display");
  // Removing General takes the matching Display below it away as well, which leaves no accepted
  // row.
  _root->RemoveChild(Node("General"));
  EXPECT_EQ(Shown(), "");
}

TEST_F(KELCAfrTreeFilterTest, TheDrawnRowsFollowTheProxyWhenItAnnouncesANewFilter) {
  // Drawn() reads the views, so they are brought up to date once before anything is filtered.
  _root->RefreshView();
  ASSERT_EQ(Drawn(), kEveryNode);
  ASSERT_EQ(Install(_proxy.Get()), S_OK);
  _proxy->SetFilterText("perf");
  // Reset() is the proxy's announcement that makes the tree redraw its rows.
  _proxy->Reset();
  EXPECT_EQ(Drawn(), "General Performance");
  _proxy->SetFilterText("");
  _proxy->Reset();
  EXPECT_EQ(Drawn(), kEveryNode);
  _proxy->SetFilterText("index");
  // No Reset() follows the new text, so the redraw has to come from setting the property, even
  // though this same proxy is already installed.
  ASSERT_EQ(Install(_proxy.Get()), S_OK);
  EXPECT_EQ(Drawn(), "Search Index") << "installing a proxy draws the rows again";
  // General does not pass "index". Setting its own visibility to true must not bring its view back
  // past the filter.
  Node("General")->SetVisibility(true);
  EXPECT_EQ(Drawn(), "Search Index") << "a node drawn again on its own stays filtered";
  ASSERT_EQ(_root->SetProperty(KELCAfrTree::CompletionProxyProperty, KELSYPValue()), S_OK);
  EXPECT_EQ(Drawn(), kEveryNode) << "and so does removing it";
  // The text would leave only General and Performance if the tree still listened to this proxy.
  _proxy->SetFilterText("perf");
  _proxy->Reset();
  EXPECT_EQ(Drawn(), kEveryNode) << "a removed proxy no longer reaches the tree";
}

TEST_F(KELCAfrTreeFilterTest, ThePropertyTakesOnlyACompletionProxyOverATreesRows) {
  EXPECT_EQ(_root->SetProperty(KELCAfrTree::CompletionProxyProperty, KELSYPValue::String("Proxy")), E_INVALIDARG);
  // Passing an object is not enough: this one is a view model but not a completion proxy.
  auto plain = KELSmartPtr<KELVidMdlTree>::Adopt(new KELVidMdlTree("Root"));
  EXPECT_EQ(Install(plain.Get()), E_INVALIDARG) << "a view model that filters nothing";
  // The proxy now has a source model that is not a tree component's rows, and installing it must
  // not silently replace that source.
  _proxy->SetSourceModel(plain.Get());
  EXPECT_EQ(Install(_proxy.Get()), E_INVALIDARG) << "a proxy over the rows of another model";
  KELSYPValue held;
  ASSERT_EQ(_root->GetProperty(KELCAfrTree::CompletionProxyProperty, held), S_OK);
  EXPECT_EQ(held.GetObject(), nullptr) << "a refused value is not kept";

  // A tree made again (as a rebuild of the window's trees does) takes over
  // the proxy of the tree it replaces.
  _proxy = KELSmartPtr<Proxy>::Adopt(new Proxy());
  _proxy->SetFilterText("index");
  ASSERT_EQ(Install(_proxy.Get()), S_OK);
  KELSmartPtr<KELICAfrComponent> again = Add(*_tab, "Again", "All preferences");
  Add(*again, "Index", "Index files");
  Add(*again, "Display", "Display");
  // The proxy is still installed on Root at this moment; setting it here must succeed and move it
  // to the new tree.
  ASSERT_EQ(again->SetProperty(KELCAfrTree::CompletionProxyProperty, KELSYPValue::Object(_proxy.Get())), S_OK);
  nlohmann::json snapshot;
  again->WriteSnapshot(snapshot);
  // Children appear in the order they were added: 0 is Index, which matches "index", and 1 is
  // Display, which does not.
  EXPECT_TRUE(snapshot["children"][0]["visible"].get<bool>());
  EXPECT_FALSE(snapshot["children"][1]["visible"].get<bool>());
  // The proxy's text is still "index", so Root showing all its nodes means that it has let go of
  // the proxy.
  EXPECT_EQ(Shown(), kEveryNode) << "the replaced tree no longer filters with it";
}
} // namespace
