//===- KELAfrPrefItemGroupTest.cpp - Item groups: layout, labels, group lock -===//
#include "KELAfrLock.h"
#include "KELCAfrComponentServices.h"
#include "KELICAfrComponent.h"
#include "KELISYPCollection.h"
#include "KELModelTestSupport.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClassRegistry.h"
#include "KELSettingInfo.h"
#include "KELSettingStore.h"
#include "KELVidCtlButton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Exercises the item group of a preference page: how align and border choose its layout, how label
// widths are shared between groups, how icon, refresh and reset passes reach nested items, and how
// one group lock sets the administrator lock of many settings. Models are mostly built in code,
// and the last test reads a page file instead. GenericRepCreation has to run before a group lock
// is used, since it creates the lock, and AlignLabels runs once the items are in place. The lock
// tests use a second fixture with a site folder and read the result from the repository rather
// than from the model.
const char *const kLongTitle =
    "A title far too long to sit in one column of a horizontal group without a border, by far";

// Creates the group by class name, so it has no page, parent or repository. The result is built
// from the plain pointer and not with Adopt, because the first smart pointer still releases its
// own reference on return. If the object is of another class, the result is null.
KELSmartPtr<KELAfrPrefItemGroup> MakeGroup() {
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELAfrPrefItemGroup");
  return KELSmartPtr<KELAfrPrefItemGroup>(dynamic_cast<KELAfrPrefItemGroup *>(made.Get()));
}

class KELAfrPrefItemGroupTest : public KELModelTest {
protected:
  // An align of 0 and a border of 1 are the values a new group has anyway. The order of the two
  // setters does not affect the layout, as the layout test shows for Align 1 and Border 0.
  static KELSmartPtr<KELAfrPrefItemGroup> AddLaidOutGroup(KELAfrModelBase &parent, int align, int border) {
    KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(parent, "");
    group->SetBorder(border);
    group->SetAlign(align);
    return group;
  }

  // The title is set apart from the setting name, so a test can choose the label width freely.
  static KELSmartPtr<KELAfrPrefItem> AddTitledItem(KELAfrModelBase &parent, const char *setting, const char *title) {
    KELSmartPtr<KELAfrPrefItem> item = AddItem(parent, setting);
    item->SetTitle(title);
    return item;
  }
};

TEST_F(KELAfrPrefItemGroupTest, TheLayoutSettersChooseTheRepresentation) {
  // One setter call. The calls of a case run in order on the same group, because the layout
  // depends on what was set before and not just on the last values.
  struct Step {
    const char *setter; // "Align" or "Border"
    int value;
  };
  struct Case {
    std::vector<Step> steps;
    const char *representation;
  };
  // A positive align makes the group horizontal and a border of 0 or less takes the border away.
  // Neither is undone by a later call: Align 1 then 0 stays "Horizontal", and Border 0 then 1
  // stays "WithoutBorder".
  const std::vector<Case> cases = {
      {{}, "Undef"},
      {{{"Align", 1}}, "Horizontal"},
      {{{"Align", 3}}, "Horizontal"},
      {{{"Border", 0}, {"Align", 1}}, "HorizontalWithoutBorder"},
      {{{"Align", 1}, {"Border", 0}}, "HorizontalWithoutBorder"},
      {{{"Border", -2}}, "WithoutBorder"},
      {{{"Align", 0}}, "Undef"},
      {{{"Align", -1}}, "Undef"},
      {{{"Border", 0}, {"Border", 1}}, "WithoutBorder"},
      {{{"Align", 1}, {"Align", 0}}, "Horizontal"},
      {{{"Align", 1}, {"Border", 0}, {"Border", 2}}, "HorizontalWithoutBorder"},
  };
  for (const Case &c : cases) {
    // Each case needs a new group, since a layout once chosen would carry over into the next case.
    KELSmartPtr<KELAfrPrefItemGroup> group = MakeGroup();
    std::vector<std::string> &heard = Listen(*group);
    heard.clear();
    std::string trace;
    for (const Step &step : c.steps) {
      // Builds a text such as "Align=1 Border=0 " so that a failure names the calls that led to
      // it.
      trace += std::string(step.setter) + "=" + std::to_string(step.value) + " ";
      if (std::string(step.setter) == "Align")
        group->SetAlign(step.value);
      else
        group->SetBorder(step.value);
    }
    EXPECT_EQ(group->GetRepresentationType(), c.representation) << trace;
    // Other properties may be announced along the way; only these two names are counted, and their
    // sum has to be zero.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Align") + std::count(heard.begin(), heard.end(), "Border"), 0)
        << trace << ": the layout setters announce nothing of their own";
  }
}

TEST_F(KELAfrPrefItemGroupTest, ANewGroupIsVisibleUnlockedAndAtItsPlace) {
  KELSmartPtr<KELAfrPrefItemGroup> group = MakeGroup();
  EXPECT_TRUE(group->GetVisibility());
  EXPECT_EQ(group->GetPoint(), (KELMathPoint2Df{200.0f, 180.0f}));
  EXPECT_EQ(group->GetBorder(), 1);
  EXPECT_EQ(group->GetAlign(), 0);
  // With no group lock there is nothing to toggle, so the lock widget is disabled, while the
  // container stays sensitive and its items can be used.
  EXPECT_EQ(group->GetGroupLock(), nullptr);
  EXPECT_EQ(group->GetEnableWidget(), 0);
  EXPECT_EQ(group->GetMode(), 1);
  EXPECT_EQ(group->GetContainerSensitivity(), 1);
  EXPECT_EQ(group->GetActivationWidget(), 0);
  EXPECT_EQ(group->GetNormalIcon(), KELUnicodeString("CheckUnlock"));
  EXPECT_EQ(group->GetToolTip(), KELUnicodeString());
  // The empty name is tried on the new group and again after "ModelTest". The second try is the
  // telling one, since it would otherwise wipe the name already set.
  group->SetResource("");
  group->SetResource("ModelTest");
  group->SetResource("");
  EXPECT_EQ(group->GetResourceFile(), "ModelTest") << "an empty resource file is ignored";
}

TEST_F(KELAfrPrefItemGroupTest, IsRegisteredWithItsPropertiesAndCollection) {
  KELSmartPtr<KELAfrPrefItemGroup> group = MakeGroup();
  ASSERT_TRUE(group);
  AddItem(*group, "GridSpacing");
  KELSmartPtr<KELISYPCollection> items = KELQueryInterface<KELISYPCollection>(static_cast<KELSYPObject *>(group.Get()));
  ASSERT_TRUE(items);
  EXPECT_EQ(items->GetItemCount(), 1);

  const KELSYPMetaClass *meta = KELSYPMetaClassRegistry::Get().FindForObject(static_cast<KELSYPObject *>(group.Get()));
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->GetName(), "KELAfrPrefItemGroup");
  EXPECT_EQ(meta->GetParentName(), "KELAfrModelRoot");
  struct Described {
    const char *name;
    bool readOnly;
  };
  // Order, spelling and read-only flag are all compared. Names count exactly as registered, so it
  // is "ContainerSencitivity" here although the getter is called GetContainerSensitivity.
  const std::vector<Described> expected = {{"Name", false},
                                           {"Resource", false},
                                           {"Items", true},
                                           {"Align", false},
                                           {"Border", false},
                                           {"Visibility", false},
                                           {"EnableFlag", false},
                                           {"EnableWidget", true},
                                           {"Mode", true},
                                           {"ContainerSencitivity", true},
                                           {"ActivationWidget", false},
                                           {"Lock", false},
                                           {"Title", false},
                                           {"RepositoryName", false},
                                           {"IconName", false},
                                           {"ToolTip", true},
                                           {"NormalIcon", true}};
  const auto &own = meta->GetOwnProperties();
  // Stops the test when the sizes differ, because the loop below indexes both lists with the same
  // position.
  ASSERT_EQ(own.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(own[i].name, expected[i].name) << "position " << i;
    EXPECT_EQ(own[i].readOnly, expected[i].readOnly) << expected[i].name;
  }
}

TEST_F(KELAfrPrefItemGroupTest, LookUpIconAnnouncesANewIconAndReachesTheItems) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> framed = AddGroup(*page, "");
  // The icon is looked up by the group's name: "Framed" leads to "I_Framed", while "Plain" finds
  // nothing and leaves the icon name empty.
  framed->SetName("Framed");
  KELSmartPtr<KELAfrPrefItem> inside = AddItem(*framed, "GridSpacing");
  KELSmartPtr<KELAfrPrefItemGroup> plain = AddGroup(*page, "");
  plain->SetName("Plain");
  std::vector<std::string> &heard = Listen(*framed);
  heard.clear();

  framed->LookUpIcon();
  plain->LookUpIcon();
  EXPECT_EQ(framed->GetIconName(), KELUnicodeString("I_Framed"));
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "IconName"), 1);
  EXPECT_EQ(inside->GetIconName(), "I_Grid") << "the pass goes on to the group's items";
  EXPECT_EQ(plain->GetIconName(), KELUnicodeString()) << "a group without an icon resource keeps none";
  // Cleared so that the next count covers the second pass alone; with the first announcement still
  // in the list it would be 1.
  heard.clear();
  framed->LookUpIcon();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "IconName"), 0) << "the same icon again is no change";
}

// Label widths of the items as a horizontal group without a border gives
// them: each column takes the widest label of that position over all the
// groups that follow one another, capped at the column maximum.
TEST_F(KELAfrPrefItemGroupTest, HorizontalGroupsWithoutBorderShareColumnWidths) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> outer = AddGroup(*page, "");
  // The two rows follow one another under the same parent, which is what makes them share columns.
  // Each alone would be measured without the other.
  KELSmartPtr<KELAfrPrefItemGroup> first = AddLaidOutGroup(*outer, 1, 0);
  KELSmartPtr<KELAfrPrefItem> a1 = AddTitledItem(*first, "A1", "Short");
  KELSmartPtr<KELAfrPrefItem> a2 = AddTitledItem(*first, "A2", "A rather wider label");
  // The third column exists in the first row only, so its width comes from this one label and
  // meets the cap.
  KELSmartPtr<KELAfrPrefItem> a3 = AddTitledItem(*first, "A3", kLongTitle);
  KELSmartPtr<KELAfrPrefItemGroup> second = AddLaidOutGroup(*outer, 1, 0);
  KELSmartPtr<KELAfrPrefItem> b1 = AddTitledItem(*second, "B1", "The widest first label");
  KELSmartPtr<KELAfrPrefItem> b2 = AddTitledItem(*second, "B2", "Mid");
  KELSmartPtr<KELAfrPrefItem> direct = AddTitledItem(*outer, "Direct", "X");

  // These checks fix which label is the widest in its column. If a font or title change turned one
  // around, the expected widths below would be taken from the wrong item.
  ASSERT_GT(a3->GetLabelWidth(), KELAfrPrefItemGroup::kMaximumLabelWidth) << "the fixture needs one over-long label";
  ASSERT_GT(b1->GetLabelWidth(), a1->GetLabelWidth());
  ASSERT_GT(a2->GetLabelWidth(), b2->GetLabelWidth());
  outer->AlignLabels();

  // Column one is the larger of a1 and b1, here b1 from the second row, and column two the larger
  // of a2 and b2, here a2 from the first. The widest label may thus come from either row.
  const int column1 = b1->GetLabelWidth();
  const int column2 = a2->GetLabelWidth();
  EXPECT_EQ(a1->GetAppliedLabelWidth(), column1);
  EXPECT_EQ(b1->GetAppliedLabelWidth(), column1);
  EXPECT_EQ(a2->GetAppliedLabelWidth(), column2);
  EXPECT_EQ(b2->GetAppliedLabelWidth(), column2);
  EXPECT_EQ(a3->GetAppliedLabelWidth(), KELAfrPrefItemGroup::kMaximumLabelWidth);
  // This item is the only direct one of the outer group, so it keeps its own width even though the
  // rows beside it hold wider labels.
  EXPECT_EQ(direct->GetAppliedLabelWidth(), direct->GetLabelWidth())
      << "the outer group's own items are aligned among themselves only";
}

TEST_F(KELAfrPrefItemGroupTest, LabelAlignmentAcrossGroupsFollowsEachLayout) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> outer = AddGroup(*page, "");
  KELSmartPtr<KELAfrPrefItem> narrow = AddTitledItem(*outer, "Narrow", "N");
  KELSmartPtr<KELAfrPrefItem> wide = AddTitledItem(*outer, "Wide", "A wide label of the outer group");
  KELSmartPtr<KELAfrPrefItemGroup> vertical = AddLaidOutGroup(*outer, 0, 1);
  KELSmartPtr<KELAfrPrefItem> v1 = AddTitledItem(*vertical, "V1", "Vertical one");
  KELSmartPtr<KELAfrPrefItem> v2 = AddTitledItem(*vertical, "V2", "Vertical number two, wider");
  KELSmartPtr<KELAfrPrefItemGroup> framedRow = AddLaidOutGroup(*outer, 1, 1);
  // The first item is the wider one on purpose: it separates "width of the last item" from "width
  // of the widest item" in the checks at the end.
  KELSmartPtr<KELAfrPrefItem> r1 = AddTitledItem(*framedRow, "R1", "Row one, the wider of the row");
  KELSmartPtr<KELAfrPrefItem> r2 = AddTitledItem(*framedRow, "R2", "Row two");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*outer, "Extra");
  KELSmartPtr<KELAfrPrefItem> s1 = AddTitledItem(*section, "S1", "S");
  KELSmartPtr<KELAfrPrefItem> s2 = AddTitledItem(*section, "S2", "The section's widest label");
  // Taken before the pass, so that a row left alone can be told from one that was given some
  // width.
  const int untouched = r1->GetAppliedLabelWidth();

  outer->AlignLabels();
  struct Expectation {
    const char *what;
    const KELAfrPrefItem &item;
    int width;
  };
  // One pass on the outer group reaches the vertical group and the section, and each aligns its
  // items to its own widest label. The framed row is skipped and keeps the earlier value.
  for (const Expectation &e :
       {Expectation{"outer, narrow", *narrow, wide->GetLabelWidth()},
        Expectation{"outer, wide", *wide, wide->GetLabelWidth()},
        Expectation{"vertical group", *v1, v2->GetLabelWidth()},
        Expectation{"vertical group, widest", *v2, v2->GetLabelWidth()},
        Expectation{"framed row left alone", *r1, untouched},
        Expectation{"framed row left alone, second", *r2, untouched}, Expectation{"section", *s1, s2->GetLabelWidth()},
        Expectation{"section, widest", *s2, s2->GetLabelWidth()}})
    EXPECT_EQ(e.item.GetAppliedLabelWidth(), e.width) << e.what;

  // A framed horizontal group aligning itself gives its items the label
  // width of its last item, as each sits in its own frame cell.
  framedRow->AlignLabels();
  // The first item ends up narrower than its own label asks for, since the last item's width is
  // applied to the whole row.
  EXPECT_EQ(r1->GetAppliedLabelWidth(), r2->GetLabelWidth());
  EXPECT_EQ(r2->GetAppliedLabelWidth(), r2->GetLabelWidth());
}

TEST_F(KELAfrPrefItemGroupTest, AHorizontalGroupWithoutBorderCapsItsOwnLabels) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> row = AddLaidOutGroup(*page, 1, 0);
  KELSmartPtr<KELAfrPrefItem> shortOne = AddTitledItem(*row, "Short", "S");
  KELSmartPtr<KELAfrPrefItem> longOne = AddTitledItem(*row, "Long", kLongTitle);
  row->AlignLabels();
  // When the row aligns itself, all its items get one width instead of one for each column. The
  // widest label is over the maximum, so the maximum is used, and the short item gets it too.
  EXPECT_EQ(shortOne->GetAppliedLabelWidth(), KELAfrPrefItemGroup::kMaximumLabelWidth);
  EXPECT_EQ(longOne->GetAppliedLabelWidth(), KELAfrPrefItemGroup::kMaximumLabelWidth);
}

TEST_F(KELAfrPrefItemGroupTest, PassesReachItemsOfNestedGroupsAndSections) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*page, "");
  KELSmartPtr<KELAfrPrefItemGroup> nested = AddGroup(*group, "");
  KELSmartPtr<KELAfrPrefItem> deep = AddItem(*nested, "GridSpacing");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*group, "Extra");
  KELSmartPtr<KELAfrPrefItem> folded = AddItem(*section, "Tolerance");
  // Expanding is enough to build the controls here; the test makes no call to GenericRepCreation
  // of its own.
  page->SetExpandFlag(true);
  ASSERT_NE(deep->GetControl(), nullptr) << "expanding the page builds the controls inside groups";
  ASSERT_NE(folded->GetControl(), nullptr) << "and inside sections";
  EXPECT_EQ(deep->GetControlValue(), KELUnicodeString("10"));

  // The repository is opened apart from the page, so the write below does not go through any item
  // of the model.
  KELSmartPtr<KELSysSettingRepository> repository =
      KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("ModelRepo", 0));
  int spacing = 42;
  // The value is passed by address and without a type, so the variable has to be an int to fit
  // this setting. The page is expected to show 42 once it has been refreshed.
  repository->WriteAttr("GridSpacing", &spacing);
  page->RefreshFromRepository();
  EXPECT_EQ(deep->GetControlValue(), KELUnicodeString("42")) << "the refresh reaches the nested group's item";
  // The reset goes back to the 10 shown at the start and not to the 42 last written to the
  // repository.
  page->ResetPage();
  EXPECT_EQ(deep->GetControlValue(), KELUnicodeString("10")) << "the reset reaches it too";
}

// A group lock toggles the administrator lock of every visible setting of
// the group, including those of nested groups without a lock of their own.
class KELAfrGroupLockTest : public KELAfrPrefItemGroupTest {
protected:
  void SetUp() override {
    // The base class sets up first, so the folders configured here are the ones in force when the
    // test body starts. The assertion keeps the body from running on a store that could not be
    // configured.
    KELAfrPrefItemGroupTest::SetUp();
    ASSERT_EQ(KELSettingStore::Configure(userFolder.Path().string(), {site.Path().string()}, site.Path().string()),
              S_OK);
  }

  // Opens the repository on each call and reads the stored state, so it shows what was really
  // written and not what the model believes. 'O' stands for locked and 'V' for unlocked in these
  // tests.
  char LockOf(const char *setting) {
    KELSmartPtr<KELSysSettingRepository> repository =
        KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("ModelRepo", 0));
    KELSettingInfo info;
    // Stays '?' when the repository is missing or the setting has no info, so a failed read
    // matches neither 'O' nor 'V' and fails the comparison.
    char lock = '?';
    if (repository && SUCCEEDED(repository->GetInfo(setting, &info)))
      info.GetLock(lock);
    return lock;
  }

  // The test library makes a new fixture object for each test, so each one has a site folder of
  // its own.
  KELTempDir site;
};

TEST_F(KELAfrGroupLockTest, LocksOnlyTheVisibleItemsAlsoInNestedGroupsWithoutALock) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*page, "");
  // The group's name is also the setting that carries the group's own lock, which is why it
  // appears in the table of expected locks.
  group->SetName("GroupLockSetting");
  // Has to be set before GenericRepCreation, which makes the lock only for groups that ask for
  // one.
  group->SetWithLock(true);
  AddItem(*group, "Shown");
  KELSmartPtr<KELAfrPrefItem> hidden = AddItem(*group, "Hidden");
  hidden->SetItemVisibility(0);
  KELSmartPtr<KELAfrPrefItemGroup> nested = AddGroup(*group, "");
  AddItem(*nested, "NestedShown");
  KELSmartPtr<KELAfrPrefItemGroup> ownLock = AddGroup(*nested, "");
  // A nested group with its own lock is left out, together with its items, even though the group
  // between the two has no lock and is passed through.
  ownLock->SetWithLock(true);
  AddItem(*ownLock, "UnderOwnLock");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*group, "Extra");
  AddItem(*section, "InSection");

  KELListValKELUnicodeString names;
  group->CollectItemNames(names);
  // Five items hang below the group, but the hidden one, the one under its own lock and the one in
  // the section are not collected. The list counts from 1, so the valid positions are 1 and 2.
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(names[1], KELUnicodeString("Shown"));
  EXPECT_EQ(names[2], KELUnicodeString("NestedShown"));

  group->GenericRepCreation(nullptr);
  ASSERT_NE(group->GetGroupLock(), nullptr) << "the group's repository is its page's";
  ASSERT_EQ(group->GetEnableWidget(), 1) << "an administrator may toggle the group lock";
  std::vector<std::string> &heard = Listen(*group);
  heard.clear();

  // Writes the lock of the group's own setting and of each collected item. The list of names is
  // thus also the list of what gets locked.
  group->SetActivationWidget(1);
  EXPECT_EQ(group->GetActivationWidget(), 1);
  EXPECT_EQ(group->GetNormalIcon(), KELUnicodeString("CheckLock"));
  struct Expected {
    const char *setting;
    char lock;
  };
  // The first three must change and the last three must not. The unlocked ones are also read
  // successfully, since a failed read would give '?' and not 'V'.
  for (Expected e : {Expected{"GroupLockSetting", 'O'}, Expected{"Shown", 'O'}, Expected{"NestedShown", 'O'},
                     Expected{"Hidden", 'V'}, Expected{"UnderOwnLock", 'V'}, Expected{"InSection", 'V'}})
    EXPECT_EQ(LockOf(e.setting), e.lock) << e.setting;
  // The whole list is compared, so these three are the only announcements and come in this order:
  // the icon first, then the state, then the sensitivity.
  EXPECT_EQ(heard, (std::vector<std::string>{"NormalIcon", "ActivationWidget", "ContainerSencitivity"}));

  // Switching off writes the unlocked state back to the same settings, so the group lock can be
  // undone completely.
  group->SetActivationWidget(0);
  for (const char *setting : {"GroupLockSetting", "Shown", "NestedShown"})
    EXPECT_EQ(LockOf(setting), 'V') << setting << " is unlocked again";
}

TEST_F(KELAfrGroupLockTest, TheGroupsLockButtonTogglesTheGroupLockAndTheSnapshotShowsIt) {
  // Reading the window file brings in the view templates of the groups.
  KELICAfrComponent *templates = nullptr;
  ASSERT_EQ(KELCAfrComponentServices::KELCAfrInstantiateComponent("PreferenceWindow.xml", "ControlWithoutLock",
                                                                  "GroupLockTemplates", &templates),
            S_OK);
  KELSmartPtr<KELICAfrComponent>::Adopt(templates);
  KELCAfrComponentServices::KELCAfrDeleteComponent("GroupLockTemplates");
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*page, "");
  group->SetName("GroupLockSetting");
  group->SetWithLock(true);
  AddItem(*group, "Shown");
  // A second group without a lock serves as the counterpart: both views hold the button, and only
  // its visibility differs.
  KELSmartPtr<KELAfrPrefItemGroup> plain = AddGroup(*page, "");
  group->GenericRepCreation(nullptr);
  plain->GenericRepCreation(nullptr);
  auto *button = dynamic_cast<KELVidCtlButton *>(group->GetModelView()->FindDescendant("LockButton"));
  ASSERT_NE(button, nullptr) << "the group's view shows its lock button";
  EXPECT_TRUE(button->IsVisible());
  EXPECT_FALSE(plain->GetModelView()->FindDescendant("LockButton")->IsVisible()) << "a group without a lock shows none";

  // The click changes the button's check, the binding writes that to ActivationWidget, and the
  // setter locks the items. The test enters at the button so that the binding is covered too.
  ASSERT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(group->GetActivationWidget(), 1) << "the button's check writes the group's ActivationWidget";
  EXPECT_EQ(LockOf("Shown"), 'O');
  nlohmann::json shown;
  // The snapshot repeats the lock state of the model, and the icon check after it shows that the
  // button has followed the same change.
  group->WriteOwnSnapshot(shown);
  EXPECT_EQ(shown["withLock"], true);
  EXPECT_EQ(shown["lock"]["normalIcon"], "CheckLock");
  EXPECT_EQ(shown["lock"]["activationWidget"], 1);
  EXPECT_EQ(shown["lock"]["setting"], "GroupLockSetting");
  EXPECT_EQ(button->GetProperty("Icon"), KELUnicodeString("CheckLock"));

  // The second click clears the check and goes the same way back, which unlocks the item in the
  // repository.
  ASSERT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(LockOf("Shown"), 'V');
}

TEST_F(KELAfrGroupLockTest, AGroupWithoutALockLocksNothing) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*page, "");
  // The name alone does not give the group a lock. Without SetWithLock the creation below leaves
  // the lock null.
  group->SetName("GroupLockSetting");
  AddItem(*group, "Shown");
  group->GenericRepCreation(nullptr);
  EXPECT_EQ(group->GetGroupLock(), nullptr);
  // The request is dropped altogether: the value stays 0 and no item is locked, so the state never
  // claims a lock that does not exist.
  group->SetActivationWidget(1);
  EXPECT_EQ(group->GetActivationWidget(), 0);
  EXPECT_EQ(LockOf("Shown"), 'V');
}

TEST_F(KELAfrGroupLockTest, TheNearestGroupRepositoryHoldsTheGroupLock) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItemGroup> outer = AddGroup(*page, "GroupRepo");
  // Has an empty repository name of its own, so the search goes upwards. It stops at the outer
  // group's "GroupRepo" and does not go on to the page's "ModelRepo".
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*outer, "");
  group->SetName("GroupLockSetting");
  group->SetWithLock(true);
  AddItem(*group, "GroupSetting");
  group->GenericRepCreation(nullptr);
  ASSERT_NE(group->GetSysSettingRepository(), nullptr);
  EXPECT_EQ(group->GetSysSettingRepository()->GetName(), "GroupRepo");

  group->SetActivationWidget(1);
  // Read by hand, because LockOf looks in "ModelRepo" only.
  KELSmartPtr<KELSysSettingRepository> groupRepository =
      KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("GroupRepo", 0));
  KELSettingInfo info;
  char lock = '?';
  ASSERT_EQ(groupRepository->GetInfo("GroupSetting", &info), S_OK);
  info.GetLock(lock);
  EXPECT_EQ(lock, 'O');
  // The result is 'V' and not '?', so a setting of this name was found in the page's repository as
  // well and was left unlocked.
  EXPECT_EQ(LockOf("GroupSetting"), 'V') << "the page's repository is not the group's";
}

TEST_F(KELAfrPrefItemGroupTest, AGroupLockWithoutARepositoryShowsNoLock) {
  KELSmartPtr<KELAfrPrefItemGroup> group = MakeGroup();
  group->SetName("Orphan");
  group->SetWithLock(true);
  // No page or parent can supply a repository here, so creation leaves the lock null even though
  // one was asked for. The group then behaves like one without a lock and stays usable.
  group->GenericRepCreation(nullptr);
  EXPECT_EQ(group->GetGroupLock(), nullptr);
  EXPECT_EQ(group->GetContainerSensitivity(), 1);
  EXPECT_EQ(group->GetNormalIcon(), KELUnicodeString("CheckUnlock"));
}
} // namespace

namespace {
TEST_F(KELAfrPrefItemGroupTest, APageFileLaysItsGroupsOutAndBindsTheirRepositories) {
  UseManager();
  KELICAfrComponent *made = nullptr;
  ASSERT_EQ(KELCAfrComponentServices::KELCAfrInstantiateComponent("ModelPages/GroupsPage.xml", "ModelGroupsPage",
                                                                  "ModelGroupsPage", &made),
            S_OK)
      << KELCAfrComponentServices::GetLastError();
  auto component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  component->SetVisibility(true);
  // The page is owned by the component and only borrowed here, as are the groups and items found
  // below it.
  auto *page = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel());
  ASSERT_NE(page, nullptr);
  // Children are found by name one level at a time: the page holds "Framed", which holds the two
  // rows, and these hold the items. The chain follows the nesting in the page file.
  auto *framed = dynamic_cast<KELAfrPrefItemGroup *>(page->GetChildElement("Framed"));
  ASSERT_NE(framed, nullptr);
  auto *first = dynamic_cast<KELAfrPrefItemGroup *>(framed->GetChildElement("FirstRow"));
  auto *second = dynamic_cast<KELAfrPrefItemGroup *>(framed->GetChildElement("SecondRow"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetRepresentationType(), "HorizontalWithoutBorder");
  auto *spacing = dynamic_cast<KELAfrPrefItem *>(first->GetChildElement("GridSpacing"));
  auto *grouped = dynamic_cast<KELAfrPrefItem *>(second->GetChildElement("GroupSetting"));
  ASSERT_TRUE(spacing && grouped);
  ASSERT_TRUE(dynamic_cast<KELAfrMorePreferences *>(page->GetChildElement("Extra")));

  // Nothing below calls LookUpIcon, AlignLabels or GenericRepCreation: expanding the page alone
  // has to bring the icons, the shared label widths and the controls.
  page->SetExpandFlag(true);
  EXPECT_EQ(framed->GetIconName(), KELUnicodeString("I_Framed"));
  // Each row has its item in the first position, so both belong to one column. The width comes
  // from the second row's label, which is the wider one.
  EXPECT_EQ(spacing->GetAppliedLabelWidth(), grouped->GetLabelWidth()) << "the rows share their first column";
  ASSERT_NE(spacing->GetControl(), nullptr);
  ASSERT_NE(grouped->GetControl(), nullptr) << "the second row's repository gives its item's data type";
  // The item reports the repository of its row and not the one of the page, so the row's binding
  // has passed down to it.
  EXPECT_EQ(grouped->GetRepositoryName(), KELUnicodeString("GroupRepo"));
  // The test gives up its own reference before the component is deleted by name. The plain
  // pointers taken from it must not be used after this point.
  component.Reset();
  KELCAfrComponentServices::KELCAfrDeleteComponent("ModelGroupsPage");
}
} // namespace
