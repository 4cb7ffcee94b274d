//===- KELAfrMorePreferencesTest.cpp - More-options sections: fold, labels, passes -===//
#include "KELCAfrComponentServices.h"
#include "KELICAfrComponent.h"
#include "KELISYPCollection.h"
#include "KELISYPIntrospectable.h"
#include "KELISYPPresenter.h"
#include "KELModelTestSupport.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClassRegistry.h"
#include "KELVidCtlButton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Exercises a foldable section of a preference page: clicks its check button, reads labels and
// tooltips back, and calls the passes that go on to the items below it. A test builds a page,
// hangs sections, groups and items under it, and calls GenericRepCreation where it needs a view or
// a button. Tests about folded items and snapshots also call UseManager first and expand the page.
// An expanded label is given out for one read after an expanding click and then falls back to the
// collapsed one, so the order and number of reads in the assertions matter.
class KELAfrMorePreferencesTest : public KELModelTest {
protected:
  void SetUp() override {
    KELModelTest::SetUp();
    // Reading the window file brings in the view templates of the model.
    KELICAfrComponent *made = nullptr;
    ASSERT_EQ(KELCAfrComponentServices::KELCAfrInstantiateComponent("PreferenceWindow.xml", "ControlWithoutLock",
                                                                    "SectionTestTemplates", &made),
              S_OK)
        << KELCAfrComponentServices::GetLastError();
    // Adopt takes over the reference handed out above and, being a temporary, drops it at once.
    // The delete by name follows, because the next test's SetUp instantiates under the same name.
    KELSmartPtr<KELICAfrComponent>::Adopt(made);
    KELCAfrComponentServices::KELCAfrDeleteComponent("SectionTestTemplates");
  }

  // Gives null both when the section has no view yet and when its view holds no such button, so
  // callers assert the result before use. The pointer is borrowed from the view tree.
  static KELVidCtlButton *MoreButton(const KELAfrMorePreferences &section) {
    KELVidWidget *view = section.GetModelView();
    return view ? dynamic_cast<KELVidCtlButton *>(view->FindDescendant("MoreButton")) : nullptr;
  }

  // Whether `view` would be drawn: it and every widget above it are visible.
  static bool IsShown(const KELVidWidget *view) {
    // Walks up to the root, since a folded item may be visible itself and still sit in a hidden
    // frame. A null view skips the loop and yields true, so check for null first where true is the
    // expected answer.
    for (; view; view = view->GetParent())
      if (!view->IsVisible())
        return false;
    return true;
  }
};

TEST_F(KELAfrMorePreferencesTest, TheButtonFoldsAndUnfoldsTheItems) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  // This item hangs on the page itself, outside the section, and must stay visible while the
  // section is folded.
  KELSmartPtr<KELAfrPrefItem> before = AddItem(*page, "GridSpacing");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*page, "Plain");
  KELSmartPtr<KELAfrPrefItem> folded = AddItem(*section, "Tolerance");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*section, "");
  KELSmartPtr<KELAfrPrefItem> inGroup = AddItem(*group, "Shape");
  page->GenericRepCreation(nullptr);
  page->SetExpandFlag(true);

  KELVidCtlButton *button = MoreButton(*section);
  ASSERT_NE(button, nullptr) << "the section's view holds its check button";
  ASSERT_NE(folded->GetControl(), nullptr) << "a folded item still gets its control";
  ASSERT_TRUE(folded->GetModelView());
  // The item and the group both sit directly in the items frame, so the state of that one frame
  // decides whether they are drawn.
  EXPECT_EQ(folded->GetModelView()->GetParent(), section->GetItemsFrame());
  EXPECT_EQ(group->GetModelView()->GetParent(), section->GetItemsFrame());
  EXPECT_TRUE(IsShown(before->GetModelView()));
  EXPECT_TRUE(IsShown(button));
  EXPECT_FALSE(IsShown(folded->GetModelView())) << "a new section is folded";
  EXPECT_FALSE(IsShown(inGroup->GetModelView()));

  // The list is live and keeps growing, so it is cleared just before the click to leave only what
  // the click announces.
  std::vector<std::string> &heard = Listen(*section);
  heard.clear();
  ASSERT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(section->GetExpanded(), 1);
  EXPECT_TRUE(IsShown(folded->GetModelView()));
  EXPECT_TRUE(IsShown(inGroup->GetModelView()));
  EXPECT_EQ(button->GetText(), KELUnicodeString("Less Options")) << "the bound button read the expanded label";
  std::vector<std::string> texts;
  // Other properties may be announced by the same click, so only the two texts are kept. Their
  // order is part of the check: tooltip first, then label.
  std::copy_if(heard.begin(), heard.end(), std::back_inserter(texts),
               [](const std::string &name) { return name == "MoreLabel" || name == "MoreTooltip"; });
  EXPECT_EQ(texts, (std::vector<std::string>{"MoreTooltip", "MoreLabel"}));

  // The same button folds the section again, as each click flips its check state.
  ASSERT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(section->GetExpanded(), 0);
  EXPECT_FALSE(IsShown(folded->GetModelView()));
  EXPECT_EQ(button->GetText(), KELUnicodeString("More Options"));
}

TEST_F(KELAfrMorePreferencesTest, TheWindowSnapshotShowsWhatTheButtonShows) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*page, "Plain");
  AddItem(*section, "Tolerance");
  page->GenericRepCreation(nullptr);
  page->SetExpandFlag(true);
  KELVidCtlButton *button = MoreButton(*section);
  ASSERT_NE(button, nullptr);
  // The values are the states expected after each click, not inputs: the section starts folded, so
  // the first click gives 1 and the second 0.
  for (int expanded : {1, 0}) {
    ASSERT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
    nlohmann::json shown;
    // The bound button has already used up the expanded label at this point, so a snapshot taken
    // through the plain getter would say "More Options" beside a button saying "Less Options".
    // Comparing with the button's own text catches that.
    section->WriteOwnSnapshot(shown);
    EXPECT_EQ(shown["expanded"], expanded);
    EXPECT_EQ(shown["moreLabel"], button->GetText().ConvertToUTF8());
    EXPECT_EQ(shown["moreTooltip"], button->GetProperty("ToolTip").ConvertToUTF8());
  }
}

TEST_F(KELAfrMorePreferencesTest, LabelsAndToolTipsComeFromTheCatalogsWithDefaults) {
  struct Case {
    const char *name;
    const char *collapsed, *expanded, *collapsedTip, *expandedTip;
  };
  // "Plain" expects the default texts, with the label doubling as the tooltip. "Extra" expects its
  // own two labels and one tooltip that serves both states.
  for (Case c : {Case{"Plain", "More Options", "Less Options", "More Options", "Less Options"},
                 Case{"Extra", "Show the extra settings", "Hide the extra settings", "Settings few people change",
                      "Settings few people change"}}) {
    KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
    KELSmartPtr<KELAfrMorePreferences> section = AddSection(*page, c.name);
    // Creating the section's view alone is enough to get the button; neither the page's view nor
    // item controls are needed here.
    section->GenericRepCreation(nullptr);
    KELVidCtlButton *button = MoreButton(*section);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetText(), KELUnicodeString(c.collapsed)) << c.name;
    EXPECT_EQ(button->GetProperty("ToolTip"), KELUnicodeString(c.collapsedTip)) << c.name;

    ASSERT_EQ(button->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
    EXPECT_EQ(button->GetText(), KELUnicodeString(c.expanded)) << c.name << ": the view reads the texts right away";
    EXPECT_EQ(button->GetProperty("ToolTip"), KELUnicodeString(c.expandedTip)) << c.name;
    // The click made the button read the label once, so this is the second read and gives the
    // collapsed text although the section is still expanded.
    EXPECT_EQ(section->GetMoreLabel(), KELUnicodeString(c.collapsed))
        << c.name << ": the view had the one expanded read";
  }
}

TEST_F(KELAfrMorePreferencesTest, OneExpandingClickGivesOneExpandedRead) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*page, "Plain");
  // This button belongs to no view, so nothing else reads the texts and each getter call below can
  // be counted.
  auto button = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton("MoreButton", KELVidCtlButton::Type::Check));
  button->SetCheckState(1);
  // The arguments keep a pointer to the button, and the callback looks at its check state when
  // called. That is why one object serves all the clicks below while only the check state changes.
  KELSYPEventArgs click(button.Get(), "Click");
  section->MoreButtonClickCB(click);
  EXPECT_EQ(section->GetExpanded(), 1);
  EXPECT_EQ(section->GetMoreTooltip(), KELUnicodeString("Less Options"));
  EXPECT_EQ(section->GetMoreLabel(), KELUnicodeString("Less Options"));
  EXPECT_EQ(section->GetMoreLabel(), KELUnicodeString("More Options"));
  EXPECT_EQ(section->GetMoreTooltip(), KELUnicodeString("More Options"));

  // Without a sender there is no check state to take over, so the section stays at 1 instead of
  // folding.
  KELSYPEventArgs fromElsewhere(nullptr, "Click");
  section->MoreButtonClickCB(fromElsewhere);
  EXPECT_EQ(section->GetExpanded(), 1) << "a click without a button keeps the state";
  button->SetCheckState(0);
  section->MoreButtonClickCB(click);
  EXPECT_EQ(section->GetMoreLabel(), KELUnicodeString("More Options")) << "collapsing drops the unread expanded label";
  // Expands and collapses with no read in between: the expanded label is still waiting when the
  // second call arrives, and it must not turn up on a folded section.
  button->SetCheckState(1);
  section->MoreButtonClickCB(click);
  button->SetCheckState(0);
  section->MoreButtonClickCB(click);
  EXPECT_EQ(section->GetExpanded(), 0);
  EXPECT_EQ(section->GetMoreLabel(), KELUnicodeString("More Options"));
}

TEST_F(KELAfrMorePreferencesTest, DisablingShowsTheCollapsedLabel) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*page, "Extra");
  section->GenericRepCreation(nullptr);
  KELVidCtlButton *button = MoreButton(*section);
  ASSERT_NE(button, nullptr);
  button->SetCheckState(1);
  KELSYPEventArgs click(button, "Click");
  section->MoreButtonClickCB(click);
  std::vector<std::string> &heard = Listen(*section);
  heard.clear();

  section->SetSectionEnableFlag(false);
  EXPECT_FALSE(section->GetEnableFlag());
  // Guards front() against an empty list and asks for at least one more announcement after the
  // label.
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard.front(), "MoreLabel") << "the label changes before the enable flag";
  EXPECT_EQ(section->GetMoreLabel(), KELUnicodeString("Show the extra settings"));
}

TEST_F(KELAfrMorePreferencesTest, ANestedSectionIsHiddenByTheIconAndFinishPasses) {
  using Pass = void (KELAfrMorePreferences::*)();
  // Both passes have the same signature, so one body runs them through a member pointer. Each
  // round builds a new page; otherwise the second pass would find the inner section already hidden
  // and prove nothing.
  for (Pass pass : {Pass(&KELAfrMorePreferences::LookUpIcon), Pass(&KELAfrMorePreferences::FinishView)}) {
    KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
    KELSmartPtr<KELAfrMorePreferences> outer = AddSection(*page, "Outer");
    KELSmartPtr<KELAfrMorePreferences> inner = AddSection(*outer, "Inner");
    KELSmartPtr<KELAfrPrefItem> item = AddItem(*outer, "GridSpacing");
    KELSmartPtr<KELAfrPrefItem> innerItem = AddItem(*inner, "Tolerance");
    ((*outer).*pass)();
    // The pass on the outer section hides the section nested in it, but neither the plain item
    // beside it nor the outer section itself.
    EXPECT_FALSE(inner->GetVisibility());
    EXPECT_TRUE(item->GetVisibility());
    EXPECT_TRUE(outer->GetVisibility());
  }
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrMorePreferences> outer = AddSection(*page, "Outer");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*outer, "GridSpacing");
  outer->LookUpIcon();
  EXPECT_EQ(item->GetIconName(), "I_Grid") << "items below the section look up their icons";
}

TEST_F(KELAfrMorePreferencesTest, IsRegisteredWithItsInterfacesAndProperties) {
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELAfrMorePreferences");
  ASSERT_TRUE(made);
  auto *section = dynamic_cast<KELAfrMorePreferences *>(made.Get());
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->GetRepresentationType(), "Undef");
  EXPECT_TRUE(KELQueryInterface<KELISYPCollection>(made.Get()));
  EXPECT_TRUE(KELQueryInterface<KELISYPPresenter>(made.Get()));
  KELSmartPtr<KELISYPIntrospectable> introspectable = KELQueryInterface<KELISYPIntrospectable>(made.Get());
  ASSERT_TRUE(introspectable);
  // The name alone does not bring in texts: on a page with a catalog "Extra" reads "Show the extra
  // settings", but this section hangs under no page and falls back to the default.
  ASSERT_EQ(introspectable->SetPropertyValue("Name", KELSYPValue::String("Extra")), S_OK);
  KELSYPValue label;
  ASSERT_EQ(introspectable->GetPropertyValue("MoreLabel", label), S_OK);
  KELUnicodeString text;
  ASSERT_TRUE(label.GetUnicode(text));
  EXPECT_EQ(text, KELUnicodeString("More Options")) << "a section without a catalog";

  const KELSYPMetaClass *meta = KELSYPMetaClassRegistry::Get().FindForObject(made.Get());
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->GetName(), "KELAfrMorePreferences");
  std::vector<std::string> names;
  for (const auto &property : meta->GetOwnProperties())
    names.push_back(property.name.Str());
  // Compares the order as well as the names, so a new or moved property has to be entered here at
  // the same position.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Items", "Visibility", "EnableFlag", "MoreLabel", "MoreTooltip"}));
  ASSERT_NE(meta->FindEventHandler("MoreButtonClickCB"), nullptr);
}

TEST_F(KELAfrMorePreferencesTest, AlignsItsItemsToTheWidestLabel) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*page, "Extra");
  KELSmartPtr<KELAfrPrefItem> narrow = AddItem(*section, "N");
  KELSmartPtr<KELAfrPrefItem> wide = AddItem(*section, "AMuchWiderSettingName");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*section, "");
  KELSmartPtr<KELAfrPrefItem> g1 = AddItem(*group, "G");
  KELSmartPtr<KELAfrPrefItem> g2 = AddItem(*group, "GroupItemWide");
  // Both direct items take the wider of their two labels. The group's items are measured among
  // themselves, so g1 gets the width of g2 and not that of the section's widest item.
  section->AlignLabels();
  EXPECT_EQ(narrow->GetAppliedLabelWidth(), wide->GetLabelWidth());
  EXPECT_EQ(wide->GetAppliedLabelWidth(), wide->GetLabelWidth());
  EXPECT_EQ(g1->GetAppliedLabelWidth(), g2->GetLabelWidth()) << "the group aligns its own items";
}
} // namespace
