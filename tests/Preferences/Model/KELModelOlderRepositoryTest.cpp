//===- KELModelOlderRepositoryTest.cpp - Pages on the older repository kind ===//
#include "KELAfrPageRegistry.h"
#include "KELAfrRepositoryKind.h"
#include "KELBoxingOfint.h"
#include "KELModelTestSupport.h"
#include "KELSettingInfo.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"

#include <cstdlib>

namespace {
// Every test runs in a process of its own, so the kind chosen here, before
// anything asks for it, holds for the whole test.
class KELModelOlderRepositoryTest : public KELModelTest {
protected:
  // The variable has to be set before the base set-up runs, because the set-up creates the page
  // registry and must already work with the older kind.
  void SetUp() override {
    setenv("MePref_OldRepoAPIs", "1", 1);
    // Asking here settles the kind for the process and proves the choice took hold. A failure
    // returns before the base set-up; googletest then skips the test body but still runs TearDown.
    ASSERT_EQ(KELAfrRepositoryKind::IsNewRepoAPI(), 0);
    KELModelTest::SetUp();
  }
};

TEST_F(KELModelOlderRepositoryTest, PagesOpenTheFileTheirMetadataNames) {
  struct Case {
    const char *repository;
    const char *opened; // empty: none
  };
  // The metadata name and the file name are separate things: "OldKindRepo" leads to a file called
  // "OldKindFile", so comparing against the repository name alone would not do.
  for (Case c : {Case{"ModelRepo", "ModelRepo"}, Case{"OldKindRepo", "OldKindFile"}, Case{"EmptyFileRepo", ""},
                 Case{"NoSuchRepo", ""}}) {
    KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", c.repository);
    EXPECT_EQ(page->GetSysSettingRepository(), nullptr) << c.repository;
    KELSettingRepository *repository = page->GetSettingRepository();
    // A null repository is compared as an empty string, so one expectation covers both the opened
    // and the unopened cases.
    EXPECT_EQ(repository ? repository->GetName() : KELString(), KELString(c.opened)) << c.repository;
  }
  int spacing = -1;
  // The temporary page lives until the end of the statement, which keeps it alive while its
  // repository is being read. The -1 set before cannot be mistaken for the expected 10.
  MakePage("P", "ModelRepo")->GetSettingRepository()->ReadSetting("GridSpacing", &spacing);
  EXPECT_EQ(spacing, 10);
}

TEST_F(KELModelOlderRepositoryTest, AnItemsOwnRepositoryIsTouchedAndRolledBack) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "Depth");
  // The item's name takes precedence over the page's "ModelRepo", and it must be given before the
  // page is expanded, since expanding builds the control.
  item->SetRepositoryName("OldKindRepo");
  page->SetExpandFlag(true);
  ASSERT_NE(item->GetControl(), nullptr) << "the data type comes from the item's repository's metadata";
  std::vector<KELAfrRepository> touched = KELAfrPageRegistry::GetTouched();
  // A single entry means the page's own repository was not touched along with the item's.
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_EQ(touched[0].GetName(), "OldKindFile");
  EXPECT_FALSE(touched[0].IsNewKind());

  int depth = 6;
  // The value is written straight into the touched repository, so the rollback below has a change
  // to undo.
  touched[0].GetSettingRepository()->WriteSetting("Depth", &depth);
  KELCAfrPreferencePage::CancelVisitedPages();
  depth = -1;
  EXPECT_EQ(touched[0].GetSettingRepository()->ReadSetting("Depth", &depth), 0) << "rolled back to no value";
}
TEST_F(KELModelOlderRepositoryTest, AGroupLockOpensItsRepositoryOfTheOlderKind) {
  KELTempDir site;
  // The store is configured a second time, now with the temporary site folder in place of the
  // fixtures' reference folder. It comes before any page is made, so no repository has been opened
  // through a page under the earlier settings.
  ASSERT_EQ(KELSettingStore::Configure(userFolder.Path().string(), {site.Path().string()}, site.Path().string()), S_OK);
  // Page and group name different repositories, so "ModelRepo" below can come only from the group.
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "OtherRepo");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*page, "ModelRepo");
  group->SetName("GroupLockSetting");
  group->SetWithLock(true);
  AddItem(*group, "GridSpacing");
  group->GenericRepCreation(nullptr);
  ASSERT_NE(group->GetSettingRepository(), nullptr);
  EXPECT_EQ(group->GetSysSettingRepository(), nullptr);
  EXPECT_EQ(group->GetSettingRepository()->GetName(), "ModelRepo");
  ASSERT_NE(group->GetGroupLock(), nullptr);

  group->SetActivationWidget(1);
  // The lock is read back through a repository requested separately, not through the group's own
  // pointer.
  auto repository =
      KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("ModelRepo", 0, 1, nullptr));
  KELSettingInfo info;
  // The seed differs from the expected 'O', so a GetLock that leaves the variable alone fails the
  // test.
  char lock = '?';
  ASSERT_EQ(repository->GetInfo("GridSpacing", &info), S_OK);
  info.GetLock(lock);
  EXPECT_EQ(lock, 'O');
}
} // namespace

namespace {
TEST_F(KELModelOlderRepositoryTest, AnItemWhoseRepositoryNamesNoFileIsDisabledAndWritesNothing) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "Depth");
  item->SetRepositoryName("EmptyFileRepo");
  page->SetExpandFlag(true);
  EXPECT_EQ(item->GetControl(), nullptr) << "no control reads the page's repository in place of the item's";
  KELSmartPtr<KELICAfrComponent> instance = item->GetTemplateInstance();
  ASSERT_TRUE(instance);
  KELSmartPtr<KELICAfrComponent> form = instance->FindChild("ControlFrom");
  ASSERT_TRUE(form);
  KELSYPValue enabled, label;
  ASSERT_EQ(form->GetProperty("EnableFlag", enabled), S_OK);
  EXPECT_EQ(enabled.ToText(), KELUnicodeString("0")) << "the control is shown disabled";
  KELSmartPtr<KELICAfrComponent> reason = form->FindChild("Item9999999");
  ASSERT_TRUE(reason);
  ASSERT_EQ(reason->GetProperty("Label", label), S_OK);
  // Just the part with the quoted repository name is looked for, so the rest of the label may
  // change freely.
  EXPECT_NE(label.ToText().ConvertToUTF8().find("\"EmptyFileRepo\" cannot be opened"), std::string::npos);

  // Three routes that could store a value are tried without a control: a text value, a boxed
  // integer from a change event and a reset. If one fell back to the page's repository, the read
  // below would no longer return 0.
  item->SetControlValue("25");
  auto boxed = KELSmartPtr<KELBoxingOfint>::Adopt(new KELBoxingOfint(31));
  item->OnValueChanged(boxed.Get(), "ValueChanged");
  item->ResetToAdminValue();
  int depth = -1;
  EXPECT_EQ(page->GetSettingRepository()->ReadSetting("Depth", &depth), 0)
      << "the page's repository does not take the item's setting: " << depth;
  EXPECT_TRUE(KELAfrPageRegistry::GetTouched().empty());
  EXPECT_EQ(page->GetRepositoryName(), KELUnicodeString("ModelRepo"));
}
} // namespace
