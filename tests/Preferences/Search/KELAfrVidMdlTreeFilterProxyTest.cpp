//===- KELAfrVidMdlTreeFilterProxyTest.cpp - A preference tree's filtering view model -===//
#include "KELAfrVidMdlTreeFilterProxy.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELCAfrTree.h"
#include "KELCheckFailure.h"
#include "KELObjectModel.h"
#include "KELVidMdlTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
using Proxy = KELAfrVidMdlTreeFilterProxy;

/// A tree of three rows below its root: two groups whose "Align" holds 1
/// and -1, and a row without an element.
class KELAfrVidMdlTreeFilterProxyTest : public testing::Test {
protected:
  // The source tree is complete before the proxy is attached. A test therefore starts with no
  // property name and no filter text set, and has to choose both itself.
  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    _tree = KELSmartPtr<KELVidMdlTree>::Adopt(new KELVidMdlTree("Root"));
    for (int align : {1, -1}) {
      auto group = KELSmartPtr<KELAfrPrefItemGroup>::Adopt(new KELAfrPrefItemGroup());
      group->SetAlign(align);
      // The row is handed a bare pointer. The copy kept in _groups holds the group for the whole
      // life of the fixture, so the element stays valid whatever the tree itself holds on to.
      _tree->GetRoot()
          ->AddChild(KELString::Format("Group%d", align))
          ->SetElement(static_cast<KELSYPObject *>(group.Get()));
      _groups.push_back(group);
    }
    _tree->GetRoot()->AddChild("Bare");
    _proxy = KELSmartPtr<Proxy>::Adopt(new Proxy());
    _proxy->SetSourceModel(_tree.Get());
  }

  // Gives an index into the source tree, not into the proxy. Row numbers therefore stay fixed
  // while the filter hides rows: Row(1) is the group with -1 even when the proxy shows a single
  // row.
  KELVidMdlIndex Row(int row) const { return _tree->GetIndex(row, _tree->GetRootIndex()); }

  KELSmartPtr<KELVidMdlTree> _tree;
  std::vector<KELSmartPtr<KELAfrPrefItemGroup>> _groups;
  KELSmartPtr<Proxy> _proxy;
};

TEST_F(KELAfrVidMdlTreeFilterProxyTest, RowsAreMatchedByTheDecimalValueOfTheProperty) {
  _proxy->SetFilteredPropertyName("Align");
  EXPECT_EQ(_proxy->GetRowFilterText(Row(0)), KELUnicodeString("1"));
  EXPECT_EQ(_proxy->GetRowFilterText(Row(1)), KELUnicodeString("-1"));
  EXPECT_EQ(_proxy->GetRowFilterText(Row(2)), KELUnicodeString()) << "a row without an element";
  // A present element whose property is no number reads as "0", while a missing element reads as
  // empty text. The two cases must stay apart, or a filter of "0" would also match bare rows.
  _proxy->SetFilteredPropertyName("Name");
  EXPECT_EQ(_proxy->GetRowFilterText(Row(0)), KELUnicodeString("0")) << "a property that holds no integer";

  _proxy->SetFilteredPropertyName("Align");
  // Only the second row can pass: "1" does not contain "-1", and the bare row offers empty text.
  _proxy->SetFilterText("-1");
  EXPECT_FALSE(_proxy->GetFilterDisabledState());
  EXPECT_FALSE(_proxy->IsRowShown(Row(0)));
  EXPECT_TRUE(_proxy->IsRowShown(Row(1)));
  EXPECT_FALSE(_proxy->IsRowShown(Row(2)));
  EXPECT_EQ(_proxy->GetRowCount(_proxy->GetRootIndex()), 1);
}

TEST_F(KELAfrVidMdlTreeFilterProxyTest, AnEmptyFilterTextAcceptsEveryRowAndLeavesDescendAlone) {
  _proxy->SetFilteredPropertyName("Align");
  EXPECT_TRUE(_proxy->GetFilterDisabledState());
  for (int row = 0; row < 3; ++row) {
    // FilterAcceptsRow takes descend by reference. It starts as false, so a call that set it while
    // accepting the row would show.
    bool descend = false;
    EXPECT_TRUE(_proxy->FilterAcceptsRow(Row(row), KELUnicodeString(), descend)) << row;
    EXPECT_FALSE(descend) << "untouched";
  }
  EXPECT_EQ(_proxy->GetRowCount(_proxy->GetRootIndex()), 3);
  // No row holds "7", so with the filter active all of them would be hidden. The flag has to win
  // over a filter text that is not empty.
  _proxy->SetFilterDisabledFlag(true);
  _proxy->SetFilterText("7");
  EXPECT_TRUE(_proxy->GetFilterDisabledState()) << "the base's flag still disables the filter";
}

TEST_F(KELAfrVidMdlTreeFilterProxyTest, WithoutAPropertyNameEachRowAskedReportsACheckFailure) {
  _proxy->SetFilterText("1");
  // The failure count is only compared as a difference, because failures reported earlier in the
  // process may already be in it.
  const int before = KELCheckFailureCount();
  testing::internal::CaptureStdout();
  EXPECT_EQ(_proxy->GetRowFilterText(Row(0)), KELUnicodeString());
  EXPECT_EQ(_proxy->GetRowFilterText(Row(1)), KELUnicodeString());
  // Ends the capture begun above; the text itself is dropped, since the count and the last failure
  // are what is checked.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(KELCheckFailureCount() - before, 2);
  EXPECT_NE(KELLastCheckFailure().find("!filteredPropertyName.IsNull()"), std::string::npos);
}

TEST_F(KELAfrVidMdlTreeFilterProxyTest, TheObjectModelMakesTheProxyAndItsBuilder) {
  for (const char *name : {"KELAfrVidMdlTreeFilterProxy", "KELAfrVidMdlTreeFilterProxySYPMetaClassBuilder"}) {
    KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance(name);
    EXPECT_TRUE(made) << name;
  }
}

/// A tree component whose nodes are groups: Plus (Align 1) holding Minus
/// (Align -1), Zero (Align 0), and Plain, a node of no group.
class KELAfrTreeFilteredByAlignTest : public testing::Test {
protected:
  // The root has to be made first. Node() hangs a node without a parent under _tree, which is
  // still null during that first call, so the root alone stays unattached.
  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    _tree = Node("Root", nullptr);
    KELCAfrTree *plus = Node("Plus", Group(1));
    Node("Minus", Group(-1), plus);
    Node("Zero", Group(0));
    Node("Plain", nullptr);
    _proxy = KELSmartPtr<Proxy>::Adopt(new Proxy());
    _proxy->SetFilteredPropertyName("Align");
    EXPECT_EQ(_tree->SetProperty("MdlCompletionProxy", KELSYPValue::Object(_proxy.Get())), S_OK);
  }

  // The returned pointer is borrowed: _groups holds the reference that keeps the group alive after
  // the local one goes.
  KELAfrModelBase *Group(int align) {
    auto group = KELSmartPtr<KELAfrPrefItemGroup>::Adopt(new KELAfrPrefItemGroup());
    group->SetAlign(align);
    _groups.push_back(group);
    return group.Get();
  }

  // Without a model the node gets a plain KELAfrModelRoot, which has no "Align". Without a parent
  // it goes under the root. The name is set on component and model alike, and the returned pointer
  // is borrowed from _nodes.
  KELCAfrTree *Node(const char *name, KELAfrModelBase *model, KELCAfrTree *parent = nullptr) {
    auto node = KELSmartPtr<KELCAfrTree>::Adopt(new KELCAfrTree());
    node->SetComponentName(name);
    auto plain = KELSmartPtr<KELAfrModelRoot>::Adopt(new KELAfrModelRoot());
    node->SetModel(model ? model : plain.Get());
    node->GetModel()->SetName(name);
    if (parent || _tree)
      (parent ? parent : _tree.Get())->AddChild(node.Get());
    _nodes.push_back(node);
    return node.Get();
  }

  /// The nodes the tree's snapshot shows, depth first.
  std::string Shown() const {
    nlohmann::json snapshot;
    _tree->WriteSnapshot(snapshot);
    std::string shown;
    Collect(snapshot, shown);
    return shown;
  }

  // A hidden child is skipped with everything below it, so a node is listed only if all its
  // ancestors are visible too. The blank is put in only once something has been collected.
  static void Collect(const nlohmann::json &node, std::string &shown) {
    for (const auto &child : node["children"])
      if (child["visible"].get<bool>()) {
        shown += (shown.empty() ? "" : " ") + child["name"].get<std::string>();
        Collect(child, shown);
      }
  }

  KELSmartPtr<KELCAfrTree> _tree;
  std::vector<KELSmartPtr<KELCAfrTree>> _nodes;
  std::vector<KELSmartPtr<KELAfrPrefItemGroup>> _groups;
  KELSmartPtr<Proxy> _proxy;
};

TEST_F(KELAfrTreeFilteredByAlignTest, TheTreeShowsTheNodesWhoseValueTheFilterTextMatches) {
  using Mode = KELVidMdlCompletionProxy::MatchMode;
  struct Case {
    const char *filterText;
    Mode mode;
    const char *shown;
  };
  // Plus reads "1" and does not match "-1", yet it stays shown because Minus below it does. The
  // reverse does not hold: with an exact "1", Plus matches and Minus is still hidden.
  const Case cases[] = {
      {"-1", Mode::Contains, "Plus Minus"},
      // "-1" holds "1": Minus matches a filter that its parent matches exactly.
      {"1", Mode::Contains, "Plus Minus"},
      {"1", Mode::Exact, "Plus"},
      {"-1", Mode::Exact, "Plus Minus"},
      // A node of no group reads as 0.
      {"0", Mode::Exact, "Zero Plain"},
      {"2", Mode::Contains, ""},
  };
  // One proxy goes through all the cases, so each snapshot must follow the new mode and text
  // without the tree being built again.
  for (const Case &c : cases) {
    _proxy->SetMatchMode(c.mode);
    _proxy->SetFilterText(c.filterText);
    EXPECT_EQ(Shown(), c.shown) << c.filterText;
  }
}

TEST_F(KELAfrTreeFilteredByAlignTest, AnEmptyFilterTextShowsEveryNodeWithoutAskingTheRows) {
  _proxy->SetFilterText("-1");
  ASSERT_EQ(Shown(), "Plus Minus");
  // The text is cleared before the property name. In the other order the filter would be active
  // without a name, and asking a row for its text would then report a check failure.
  _proxy->SetFilterText("");
  _proxy->SetFilteredPropertyName("");
  const int before = KELCheckFailureCount();
  EXPECT_EQ(Shown(), "Plus Minus Zero Plain");
  EXPECT_EQ(KELCheckFailureCount(), before) << "no row text is asked while every row passes";
}
} // namespace
