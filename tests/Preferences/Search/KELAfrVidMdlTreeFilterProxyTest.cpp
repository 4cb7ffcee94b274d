//===- KELAfrVidMdlTreeFilterProxyTest.cpp - A preference tree's filtering view model -===//
#include "KELAfrVidMdlTreeFilterProxy.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELCheckFailure.h"
#include "KELObjectModel.h"
#include "KELVidMdlTree.h"

#include <gtest/gtest.h>

namespace {
using Proxy = KELAfrVidMdlTreeFilterProxy;

/// A tree of three rows below its root: two groups whose "Align" holds 1
/// and -1, and a row without an element.
class KELAfrVidMdlTreeFilterProxyTest : public testing::Test {
protected:
  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    _tree = KELSmartPtr<KELVidMdlTree>::Adopt(new KELVidMdlTree("Root"));
    for (int align : {1, -1}) {
      auto group = KELSmartPtr<KELAfrPrefItemGroup>::Adopt(new KELAfrPrefItemGroup());
      group->SetAlign(align);
      _tree->GetRoot()
          ->AddChild(KELString::Format("Group%d", align))
          ->SetElement(static_cast<KELSYPObject *>(group.Get()));
      _groups.push_back(group);
    }
    _tree->GetRoot()->AddChild("Bare");
    _proxy = KELSmartPtr<Proxy>::Adopt(new Proxy());
    _proxy->SetSourceModel(_tree.Get());
  }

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
  _proxy->SetFilteredPropertyName("Name");
  EXPECT_EQ(_proxy->GetRowFilterText(Row(0)), KELUnicodeString("0")) << "a property that holds no integer";

  _proxy->SetFilteredPropertyName("Align");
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
    bool descend = false;
    EXPECT_TRUE(_proxy->FilterAcceptsRow(Row(row), KELUnicodeString(), descend)) << row;
    EXPECT_FALSE(descend) << "untouched";
  }
  EXPECT_EQ(_proxy->GetRowCount(_proxy->GetRootIndex()), 3);
  _proxy->SetFilterDisabledFlag(true);
  _proxy->SetFilterText("7");
  EXPECT_TRUE(_proxy->GetFilterDisabledState()) << "the base's flag still disables the filter";
}

TEST_F(KELAfrVidMdlTreeFilterProxyTest, WithoutAPropertyNameEachRowAskedReportsACheckFailure) {
  _proxy->SetFilterText("1");
  const int before = KELCheckFailureCount();
  testing::internal::CaptureStdout();
  EXPECT_EQ(_proxy->GetRowFilterText(Row(0)), KELUnicodeString());
  EXPECT_EQ(_proxy->GetRowFilterText(Row(1)), KELUnicodeString());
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
} // namespace
