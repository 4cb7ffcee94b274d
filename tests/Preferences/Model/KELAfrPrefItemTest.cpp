//===- KELAfrPrefItemTest.cpp - Items: templates, controls, repositories ---===//
#include "AfrIDefaultProfileValues.h"
#include "KELAfrLock.h"
#include "KELAfrPageRegistry.h"
#include "KELApplicationFrame.h"
#include "KELBoxingOfint.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferenceControl.h"
#include "KELISYPIntrospectable.h"
#include "KELISYPPresenter.h"
#include "KELModelTestSupport.h"
#include "KELSettingStore.h"
#include "KELVidTextUtilities.h"

#include <algorithm>

namespace {
using KELAfrPrefItemTest = KELModelTest;

// The label of the form item that stands for a missing control, or nothing.
std::optional<KELUnicodeString> PlaceholderLabel(const KELAfrPrefItem &item) {
  // Goes from the template instance through the control form to the placeholder's label. Nothing
  // is returned when a link is missing or the property cannot be read, so a result also proves
  // that the placeholder was built.
  KELSmartPtr<KELICAfrComponent> instance = item.GetTemplateInstance();
  KELSmartPtr<KELICAfrComponent> form = instance ? instance->FindChild("ControlFrom") : nullptr;
  KELSmartPtr<KELICAfrComponent> label = form ? form->FindChild("Item9999999") : nullptr;
  KELSYPValue value;
  if (!label || FAILED(label->GetProperty("Label", value)))
    return std::nullopt;
  KELUnicodeString text;
  value.GetUnicode(text);
  return text;
}

TEST_F(KELAfrPrefItemTest, TemplateFollowsTheLockAndIconFlags) {
  struct Case {
    bool lock, withoutLockAndIcon, withoutLockOnlyIcon;
    const char *templateName;
  };
  // One page serves all the cases, with a new item for each, so no flag carries over. The page is
  // never expanded: the template name follows from the flags alone.
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  // The rows also fix which flag wins. With the lock on, `withoutLockAndIcon` still takes
  // precedence, and `withoutLockOnlyIcon` takes precedence over `withoutLockAndIcon` when both are
  // set.
  for (Case c :
       {Case{false, false, false, "ControlWithoutLock"}, Case{true, false, false, "ControlWithLock"},
        Case{true, true, false, "ControlWithoutLockAndIcon"}, Case{false, true, true, "ControlWithoutLockOnlyIcon"}}) {
    KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "GridSpacing");
    item->SetWithLock(c.lock);
    item->SetWithoutLockAndIcon(c.withoutLockAndIcon);
    item->SetWithoutLockOnlyIcon(c.withoutLockOnlyIcon);
    EXPECT_EQ(item->GetTemplateName(), c.templateName);
  }
}

// Each item meets a different outcome when the page looks up its data type: a supported type gives
// a control, while an unknown setting or an unsupported type gives a label with the reason.
TEST_F(KELAfrPrefItemTest, BuildsTheControlOfTheDataTypeOrALabelSayingWhyNot) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> spacing = AddItem(*page, "GridSpacing");
  KELSmartPtr<KELAfrPrefItem> roles = AddItem(*page, "OnlyRoles");
  KELSmartPtr<KELAfrPrefItem> shape = AddItem(*page, "Shape");
  KELSmartPtr<KELAfrPrefItem> missing = AddItem(*page, "Missing");
  KELSmartPtr<KELAfrPrefItem> holder = AddItem(*page, "Holder");
  // Has to be set before the page is expanded, because the control is chosen at that moment.
  holder->SetMoreInfo("PlaceHolderControl");
  page->SetExpandFlag(true);

  ASSERT_NE(spacing->GetControl(), nullptr);
  EXPECT_TRUE(spacing->GetControl()->IsA(KELCAfrPreferenceControl::ClassNameForDataType("int")));
  EXPECT_EQ(spacing->GetControl()->GetSettingName(), KELUnicodeString("GridSpacing"));
  EXPECT_FALSE(PlaceholderLabel(*spacing));
  // `OnlyRoles` gets the same text as a setting that does not exist, whereas `Shape` has a data
  // type, polygon, for which there is no control.
  EXPECT_EQ(PlaceholderLabel(*roles), KELUnicodeString("**** No Attribute with name -> OnlyRoles"));
  EXPECT_EQ(PlaceholderLabel(*shape), KELUnicodeString("**** polygon**** Not supported"));
  EXPECT_EQ(PlaceholderLabel(*missing), KELUnicodeString("**** No Attribute with name -> Missing"));
  for (auto *item : {roles.Get(), shape.Get(), missing.Get()})
    EXPECT_EQ(item->GetControl(), nullptr);
  ASSERT_NE(holder->GetControl(), nullptr) << "a place holder's data type comes from its message catalog";
  EXPECT_TRUE(holder->GetControl()->IsA(KELCAfrPreferenceControl::ClassNameForDataType("int")));

  KELSmartPtr<KELICAfrComponent> instance = spacing->GetTemplateInstance();
  ASSERT_TRUE(instance);
  // The name is made up of the setting name and a suffix for the form.
  EXPECT_EQ(instance->GetComponentName(), "GridSpacingCtrlFormHorizontal");
  // Compared as a pointer: the form must refer to this very item, since changes in the form are
  // meant to reach it.
  EXPECT_EQ(instance->GetModel(), spacing.Get()) << "the control form's model is the item";
  EXPECT_TRUE(spacing->GetModelView()) << "the base view is built too";
}

TEST_F(KELAfrPrefItemTest, AnItemsLockShowsTheAdministratorsLockAndMakesTheControlReadOnly) {
  // Declared first so that the folder lasts until the page and its items are gone.
  KELTempDir reference;
  reference.Write("ModelRepo.json", R"({"format": "KELSettings", "version": 1, "settings": {
      "GridSpacing": {"type": "int", "values": [25], "locked": true}}})");
  // The reference folder is configured before the page is made, so that the page's repository
  // takes the locked entry into account.
  ASSERT_EQ(KELSettingStore::Configure(userFolder.Path().string(), {reference.Path().string()}), S_OK);
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> locked = AddItem(*page, "GridSpacing");
  // Tolerance has no entry in the reference file and serves as the counterexample: it has a lock
  // too, but one that stays editable.
  KELSmartPtr<KELAfrPrefItem> free = AddItem(*page, "Tolerance");
  // The lock flags are set before expansion because they decide which template is instantiated,
  // and the item receives its lock from that template.
  locked->SetWithLock(true);
  free->SetWithLock(true);
  page->SetExpandFlag(true);

  auto *lock = dynamic_cast<KELAfrLock *>(locked->GetLock());
  ASSERT_NE(lock, nullptr) << "the lock template gives the item its lock";
  EXPECT_EQ(lock->GetNormalIcon(), KELUnicodeString("CheckHighLock"));
  EXPECT_EQ(lock->GetEditable(), 0);
  KELSYPValue enabled;
  KELSmartPtr<KELICAfrComponent> form = locked->GetTemplateInstance()->FindChild("ControlFrom");
  ASSERT_TRUE(form);
  ASSERT_TRUE(SUCCEEDED(form->GetProperty("EnableFlag", enabled)));
  // Starts at 1, so that a value which could not be converted fails the check below instead of
  // looking like a disabled form.
  int flag = 1;
  enabled.GetInt(flag);
  EXPECT_EQ(flag, 0) << "a setting locked by the administrator cannot be edited";

  auto *freeLock = dynamic_cast<KELAfrLock *>(free->GetLock());
  ASSERT_NE(freeLock, nullptr);
  EXPECT_EQ(freeLock->GetEditable(), 1);
}

TEST_F(KELAfrPrefItemTest, AnIconNamedAfterTheViewExistsReachesTheLocksControlIcon) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "GridSpacing");
  item->SetWithLock(true);
  page->SetExpandFlag(true);
  auto *lock = dynamic_cast<KELAfrLock *>(item->GetLock());
  ASSERT_NE(lock, nullptr);
  // The name is set after the page was expanded, so it must be passed on to the existing lock and
  // cannot be picked up during construction.
  item->SetIconName("I_GridLater");
  EXPECT_EQ(lock->GetControlIcon(), KELUnicodeString("I_GridLater"));
}

TEST_F(KELAfrPrefItemTest, ACollapsedPageBuildsNoControl) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "GridSpacing");
  // Building the view of a collapsed page gives the item its base view but neither template
  // instance nor control, which postpones the costlier part until the page is opened.
  page->GenericRepCreation(nullptr);
  EXPECT_TRUE(item->GetModelView());
  EXPECT_EQ(item->GetControl(), nullptr);
  EXPECT_FALSE(item->GetTemplateInstance());
  // No second `GenericRepCreation` is needed: because the page is already shown, setting the flag
  // builds the controls itself.
  page->SetExpandFlag(true);
  EXPECT_NE(item->GetControl(), nullptr) << "expanding the shown page builds its controls";
}

// An item inside a group is built against the group's repository, for which the page's name and
// metadata are exchanged for a while. The end of the test checks that the page has both back.
TEST_F(KELAfrPrefItemTest, AnItemInAGroupTakesTheGroupsRepository) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  // The outer group names the page's own repository and the inner one another, so the expected
  // result tells the nearest group from the outermost.
  KELSmartPtr<KELAfrPrefItemGroup> outer = AddGroup(*page, "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> inner = AddGroup(*outer, "GroupRepo");
  KELSmartPtr<KELAfrPrefItem> inGroup = AddItem(*inner, "GroupSetting");
  KELSmartPtr<KELAfrPrefItem> samePage = AddItem(*page, "GridSpacing");
  // Differs from the page's repository name in case alone; a comparison that respects case would
  // give the item a repository of its own.
  samePage->SetRepositoryName("modelrepo");
  page->SetExpandFlag(true);
  inGroup->GenericRepCreation(nullptr);
  samePage->GenericRepCreation(nullptr);

  EXPECT_EQ(inGroup->GetRepositoryName(), KELUnicodeString("GroupRepo")) << "the nearest group wins";
  EXPECT_TRUE(inGroup->HasOwnRepository());
  ASSERT_NE(inGroup->GetControl(), nullptr) << "the data type comes from the group repository's metadata";
  // Exactly one entry is expected. A second one would mean that the page's repository had been
  // registered as foreign, for instance through its lower-case spelling.
  std::vector<KELAfrRepository> touched = KELAfrPageRegistry::GetTouched();
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_EQ(touched[0].GetName(), "GroupRepo");
  EXPECT_EQ(page->GetRepositoryName(), KELUnicodeString("ModelRepo")) << "the page gets its own name back";
  // Filled in by the lookup; the test relies on the returned result and not on the type.
  KELString dataType;
  EXPECT_TRUE(page->FindSettingNode("GridSpacing", dataType)) << "and its own metadata";
  EXPECT_FALSE(samePage->HasOwnRepository()) << "the page's name in another case is the page's repository";
}

TEST_F(KELAfrPrefItemTest, PropertySettersAnnounceChangesAsDescribed) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "GridSpacing");
  // The properties are set by name and as text through this interface, the way a caller does that
  // does not know the item's class.
  KELSmartPtr<KELISYPIntrospectable> properties = KELQueryInterface<KELISYPIntrospectable>(item.Get());
  ASSERT_TRUE(properties);
  std::vector<std::string> &heard = Listen(*item);
  struct Case {
    const char *property;
    const char *value;
    bool announced;
  };
  // The rows share one item and depend on their order. Align 0 is already the value and is silent,
  // while the 1 after it is a change. Visibility is announced even when set to the same value
  // twice, but IconName the first time only. UserDefinedCtr, MoreInfo and RepositoryName change
  // without a notice.
  for (Case c : {Case{"Align", "0", false}, Case{"Align", "1", true}, Case{"Lock", "0", false}, Case{"Lock", "1", true},
                 Case{"Name", "GridSpacing", false}, Case{"Name", "Tolerance", true},
                 Case{"UserDefinedCtr", "Slider", false}, Case{"MoreInfo", "RuntimeValues", false},
                 Case{"RepositoryName", "Other", false}, Case{"Visibility", "1", true}, Case{"Visibility", "1", true},
                 Case{"Resource", "", false}, Case{"IconName", "I_Item", true}, Case{"IconName", "I_Item", false}}) {
    heard.clear();
    ASSERT_EQ(properties->SetPropertyFromText(c.property, c.value), S_OK) << c.property;
    // For an announced row the list must hold exactly one notice, named after the property; an
    // additional one makes the comparison false.
    EXPECT_EQ(heard == std::vector<std::string>{c.property}, c.announced) << c.property << "=" << c.value;
  }
  EXPECT_EQ(item->GetName(), "Tolerance") << "the setting name is the node's name";
  EXPECT_EQ(item->GetResourceFile(), "ModelTest") << "an empty resource is ignored";
  // `ValueChanged` is a notice and not a property that can be set, so writing it is denied.
  EXPECT_EQ(properties->SetPropertyFromText("ValueChanged", "0"), E_ACCESSDENIED);
  EXPECT_TRUE(KELQueryInterface<KELISYPPresenter>(item.Get())) << "the item presents its template's view";
}

TEST_F(KELAfrPrefItemTest, RadioLabelsMeasureTheirWidestOption) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  // The expected widths are measured with the text utility and not written as numbers, so the test
  // does not depend on the font in use. The + 5 in the rows is the margin added to the measured
  // text.
  auto width = [](const char *text) { return static_cast<int>(KELVidTextUtilities::GetDefaultStringSize(text).x); };
  struct Case {
    const char *setting;
    const char *type;
    int expected;
  };
  // The number of options comes from the resource file: a `.MaxIndex` entry gives it for Choice,
  // while for Open the titles are followed until one is missing.
  for (Case c : {Case{"Choice", "Radio", width("A considerably longer option title") + 5}, // .MaxIndex 2
                 Case{"Open", "Radio", width("Second option, the widest of them") + 5}, // up to the first missing title
                 Case{"Open", "Combo", width("Open") + 5}}) { // combo options are not measured
    KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, c.setting, c.type);
    EXPECT_EQ(item->GetLabelWidth(), c.expected) << c.setting << " " << c.type;
  }
  KELSmartPtr<KELAfrPrefItem> bare = AddItem(*page, "Bare");
  // An empty name takes away the file from which titles are read; the width is then 0, without the
  // margin of 5.
  bare->SetResourceFile("");
  EXPECT_EQ(bare->GetLabelWidth(), 0) << "without a resource file";

  KELSmartPtr<KELCAfrPreferencePage> lost = MakePage("Q", "ModelRepo", "NoSuchCatalog");
  KELSmartPtr<KELAfrPrefItem> radio = AddItem(*lost, "Choice", "Radio");
  // Only the measurement is captured, so the exact comparison below also proves that the missing
  // file is reported once.
  testing::internal::CaptureStdout();
  int measured = radio->GetLabelWidth();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "File 'NoSuchCatalog' not found \n");
  // With no catalog there are no option titles, and the setting name itself is measured.
  EXPECT_EQ(measured, width("Choice") + 5);
}

TEST_F(KELAfrPrefItemTest, UpdateValidationIsNotedFromTheResourceFile) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> validated = AddItem(*page, "Validated");
  KELSmartPtr<KELAfrPrefItem> plain = AddItem(*page, "GridSpacing");
  // The flags are read after the page has been expanded, the point at which the item has consulted
  // its resource file.
  page->SetExpandFlag(true);
  EXPECT_EQ(validated->HasUpdateValidation(), 1);
  EXPECT_EQ(plain->HasUpdateValidation(), 0);
}

// Takes a change from the form to the repository and back: the control writes at once, and
// cancelling restores what was there before the page was visited.
TEST_F(KELAfrPrefItemTest, AValueChangeOfTheFormIsWrittenAndRolledBackOnCancel) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "GridSpacing");
  page->SetExpandFlag(true);
  ASSERT_NE(item->GetControl(), nullptr);
  std::vector<std::string> &heard = Listen(*item);
  // A value set by the program changes the control without telling listeners, in contrast to the
  // change reported by the form below.
  item->SetControlValue("25");
  EXPECT_EQ(item->GetControlValue(), KELUnicodeString("25"));
  EXPECT_TRUE(heard.empty()) << "the ControlValue setter sends no notice of its own";

  auto boxed = KELSmartPtr<KELBoxingOfint>::Adopt(new KELBoxingOfint(31));
  // Reports the change straight to the item, without going through a field, so this tests what the
  // item and its control do with the value.
  item->OnValueChanged(boxed.Get(), "ValueChanged");
  int stored = 0;
  page->GetSysSettingRepository()->ReadAttr("GridSpacing", &stored);
  EXPECT_EQ(stored, 31) << "the control writes the setting at once";
  EXPECT_EQ(item->GetControlValue(), KELUnicodeString("31"));
  // `ControlValue` comes first, so a listener reacting to `ValueChanged` already finds the new
  // value.
  EXPECT_EQ(heard, (std::vector<std::string>{"ControlValue", "ValueChanged"}));

  // A static call that covers the visited pages together, not just this one.
  KELCAfrPreferencePage::CancelVisitedPages();
  page->GetSysSettingRepository()->ReadAttr("GridSpacing", &stored);
  // The original 10 returns, not the 25 set in between. Had the read failed, `stored` would still
  // be 31 and the check would fail.
  EXPECT_EQ(stored, 10);
}

TEST_F(KELAfrPrefItemTest, ResetToAdminValueShowsTheAdministratorsValue) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "GridSpacing");
  page->SetExpandFlag(true);
  ASSERT_NE(item->GetControl(), nullptr);
  int stored = 44;
  // Written past the control, which goes on showing the old value until `RefreshFromRepository`
  // reads the repository again.
  page->GetSysSettingRepository()->WriteAttr("GridSpacing", &stored);
  item->RefreshFromRepository();
  EXPECT_EQ(item->GetControlValue(), KELUnicodeString("44"));
  // The reset discards the 44 and updates the control by itself, so no further refresh is needed.
  item->ResetToAdminValue();
  EXPECT_EQ(item->GetControlValue(), KELUnicodeString("10"));
}
} // namespace

namespace {
// Default profile values of the application frame, chosen by the test.
class KELTestDefaultProfileValues : public AfrIDefaultProfileValues {
public:
  // Notes each key it is asked for and has a value for one of them. For the others it returns
  // `S_FALSE` and leaves `value` alone. As `S_FALSE` counts as success, a caller has to compare
  // with `S_OK` and not use `SUCCEEDED`.
  HRESULT GetDefaultValue(const KELString &key, KELProfileValue &value) const override {
    keys.push_back(key.Str());
    // A key is the repository name directly followed by the setting name, with no separator:
    // ModelRepo and GridSpacing here, ExtraRepo and Extra in the test below.
    if (key != "ModelRepoGridSpacing")
      return S_FALSE;
    // Two values are given on purpose: a setting with a single value has to take the first, 20.
    value = KELListValint{20, 30};
    return S_OK;
  }
  // Mutable because the query is const but still has to record its key.
  mutable std::vector<std::string> keys;
};

// Resets a page whose items live in two repositories. Where the profile has a default, that value
// is written; where it has none, the user's value is removed.
TEST_F(KELAfrPrefItemTest, ResetWritesTheDefaultProfileValueOverTheAdministratorsValue) {
  auto profile = KELSmartPtr<KELTestDefaultProfileValues>::Adopt(new KELTestDefaultProfileValues());
  KELApplicationFrame::GetFrame()->SetDefaultProfileValues(profile.Get());
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> spacing = AddItem(*page, "GridSpacing");
  KELSmartPtr<KELAfrPrefItem> extra = AddItem(*page, "Extra");
  extra->SetRepositoryName("ExtraRepo");
  page->SetExpandFlag(true);
  // Both settings first get a user value different from the default, so that the effect of the
  // reset can be seen.
  int stored = 44;
  double ratio = 2.5;
  page->GetSysSettingRepository()->WriteAttr("GridSpacing", &stored);
  // A handle of the test's own on the item's repository, which cannot be reached through the page.
  auto extraRepository =
      KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("ExtraRepo", 0));
  extraRepository->WriteAttr("Extra", &ratio);

  page->ResetPage();
  // The frame is shared by all tests, so the profile is taken out right after the reset, before
  // any check. The test's own pointer keeps the object alive for the look at its keys.
  KELApplicationFrame::GetFrame()->SetDefaultProfileValues(nullptr);
  EXPECT_EQ(spacing->GetControlValue(), KELUnicodeString("20")) << "the profile's first value";
  page->GetSysSettingRepository()->ReadAttr("GridSpacing", &stored);
  EXPECT_EQ(stored, 20);
  // A result of 0 means that the setting has no value any more: the profile declined this key, so
  // nothing replaced the 2.5.
  EXPECT_EQ(extraRepository->ReadAttr("Extra", &ratio), 0) << "the item's own repository is reset too";
  EXPECT_NE(profile->keys.end(), std::find(profile->keys.begin(), profile->keys.end(), "ExtraRepoExtra"));
  // Looks in the file itself, which shows that the reset was saved and not just held in memory.
  EXPECT_NE(userFolder.Read("ModelRepo.json").find("20"), std::string::npos) << "saved";
  EXPECT_EQ(page->GetRepositoryName(), KELUnicodeString("ModelRepo"));
}
} // namespace

namespace {
TEST_F(KELAfrPrefItemTest, WithoutItsTemplateAnItemHasNoControlAndThePageKeepsItsRepository) {
  // Replaces the component folders by one without the item's template. It has to come before the
  // page is made, as the template is looked up when the control is built.
  KELCAfrComponentServices::SetComponentDirectories({KELString(Fixtures() + "/CAfrComponents")});
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "Extra");
  // With a repository of its own, the item makes the page switch to other metadata while it is
  // built. The test checks that the page switches back even when the build ends early for want of
  // a template.
  item->SetRepositoryName("ExtraRepo");
  page->SetExpandFlag(true);
  EXPECT_EQ(item->GetControl(), nullptr);
  EXPECT_FALSE(item->GetTemplateInstance());
  EXPECT_TRUE(item->GetModelView()) << "the base view is still built";
  EXPECT_EQ(page->GetRepositoryName(), KELUnicodeString("ModelRepo"));
  KELString dataType;
  EXPECT_TRUE(page->FindSettingNode("GridSpacing", dataType)) << "the page's own metadata is loaded again";
}
} // namespace

namespace {
TEST_F(KELAfrPrefItemTest, AnAlignedItemLaysItsControlFormOutHorizontally) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> aligned = AddItem(*page, "GridSpacing");
  // The alignment is chosen before expansion, since the form is laid out when it is created.
  aligned->SetAlign(true);
  KELSmartPtr<KELAfrPrefItem> plain = AddItem(*page, "Tolerance");
  page->SetExpandFlag(true);
  // Reads the layout from the form itself. The text stays empty when the item has no template
  // instance or the property cannot be read; an instance must contain `ControlFrom`, because the
  // child is used without a check.
  auto representation = [](const KELAfrPrefItem &item) {
    KELSYPValue value;
    KELString text;
    if (KELSmartPtr<KELICAfrComponent> instance = item.GetTemplateInstance())
      if (SUCCEEDED(instance->FindChild("ControlFrom")->GetProperty("RepresentationType", value)))
        value.GetString(text);
    return text;
  };
  EXPECT_EQ(representation(*aligned), "AfrHorizontal_A2X") << "outside A2X mode";
  EXPECT_NE(representation(*plain), "AfrHorizontal_A2X");
  // Fatal, because the next line uses the view; the children checked there show that the form was
  // really inserted and not just created.
  ASSERT_TRUE(aligned->GetModelView());
  EXPECT_FALSE(aligned->GetModelView()->GetChildren().empty()) << "the control form's view sits in the item's view";
}
} // namespace
