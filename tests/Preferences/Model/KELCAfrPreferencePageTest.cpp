//===- KELCAfrPreferencePageTest.cpp - Pages, their registry and their repositories ===//
#include "KELAfrCatalogTexts.h"
#include "KELAfrContextualHelp.h"
#include "KELAfrPageRegistry.h"
#include "KELCAfrComponentServices.h"
#include "KELISYPCollection.h"
#include "KELISYPIntrospectable.h"
#include "KELModelTestSupport.h"
#include "KELSYPMetaClass.h"
#include "KELSettingStore.h"
#include "KELVidTextUtilities.h"

#include <algorithm>
#include <fstream>

namespace {
using KELCAfrPreferencePageTest = KELModelTest;

// The fallback is returned when ReadAttr leaves the variable untouched. A result of -1 thus stands
// for "no value", as long as no test stores -1 itself.
int ReadInt(KELSysSettingRepository *repository, const char *setting, int fallback = -1) {
  int value = fallback;
  repository->ReadAttr(setting, &value);
  return value;
}

// Asks for the repository by name each time. The tests depend on this reaching the same settings
// as the page does: they write through it and expect the page to see, save or roll back the
// values.
KELSmartPtr<KELSysSettingRepository> Open(const char *name) {
  return KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository(name, 0));
}

// A child that notes the catalog texts its page shares when it is built.
class TextsProbe : public KELAfrModelRoot {
public:
  explicit TextsProbe(KELCAfrPreferencePage &page) : _page(page) {}
  // Asks for both catalogs while the build is running, then lets the base class build. Each build
  // adds one entry, so the size of the list is also the number of builds.
  KELBaseUnknown *GenericRepCreation(KELBaseUnknown *container) override {
    seen.push_back({_page.GetBuildTexts("ModelTest"), _page.GetBuildTexts("IndexTest")});
    return KELAfrModelRoot::GenericRepCreation(container);
  }
  // Holding shared pointers keeps the texts alive after the build. Comparing addresses between two
  // builds is only meaningful because of that: a freed object's address could be used again by the
  // next fetch.
  std::vector<std::pair<std::shared_ptr<const KELAfrCatalogTexts>, std::shared_ptr<const KELAfrCatalogTexts>>> seen;

private:
  // A plain reference, so the probe must not be built once the page is gone.
  KELCAfrPreferencePage &_page;
};

// The children built in one page build share one fetch of each catalog; the
// page keeps none between builds, so that a later build reads the catalogs
// as they then are.
TEST_F(KELCAfrPreferencePageTest, ChildrenShareTheCatalogTextsOfOneBuildOnly) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> spacing = AddItem(*page, "GridSpacing");
  // Two probes are needed to tell one fetch per build from one fetch per child.
  auto first = KELSmartPtr<TextsProbe>::Adopt(new TextsProbe(*page));
  auto second = KELSmartPtr<TextsProbe>::Adopt(new TextsProbe(*page));
  page->Append(first.Get());
  page->Append(second.Get());
  EXPECT_EQ(page->GetBuildTexts("ModelTest"), nullptr);
  page->SetExpandFlag(true);
  EXPECT_EQ(page->GetBuildTexts("ModelTest"), nullptr) << "nothing is kept after the build";
  ASSERT_EQ(first->seen.size(), 1u);
  ASSERT_EQ(second->seen.size(), 1u);
  // This copies the pair instead of referring to it: the second build below appends to the same
  // vector, which may move its elements.
  auto [texts, otherTexts] = first->seen[0];
  ASSERT_TRUE(texts && otherTexts);
  EXPECT_EQ(texts->GetCatalog(), KELString("ModelTest"));
  EXPECT_EQ(otherTexts->GetCatalog(), KELString("IndexTest"));
  // The same object is expected, not just equal texts; two separate fetches would give two
  // addresses.
  EXPECT_EQ(second->seen[0].first, texts) << "one fetch of a catalog for the whole build";
  EXPECT_EQ(second->seen[0].second, otherTexts);
  EXPECT_EQ(spacing->GetIconName(), KELString("I_Grid")) << "the items' look-ups go through the shared texts";

  // The build is called directly because the page is already expanded, and setting the flag again
  // would not build anything.
  page->GenericRepCreation(nullptr);
  ASSERT_EQ(first->seen.size(), 2u);
  ASSERT_TRUE(first->seen[1].first);
  EXPECT_NE(first->seen[1].first, texts) << "a new build fetches anew";
}

TEST_F(KELCAfrPreferencePageTest, ResolvesItsRepositoryOnceAndNoneWithoutAName) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSysSettingRepository *repository = page->GetSysSettingRepository();
  ASSERT_NE(repository, nullptr);
  // The second call must return the very same pointer, so a caller may ask repeatedly without
  // getting another repository.
  EXPECT_EQ(page->GetSysSettingRepository(), repository);
  EXPECT_EQ(page->GetSettingRepository(), nullptr) << "one kind is in use";
  EXPECT_EQ(ReadInt(repository, "GridSpacing"), 10) << "the reference level's value";
  EXPECT_EQ(MakePage("Q", "")->GetSysSettingRepository(), nullptr);
}

TEST_F(KELCAfrPreferencePageTest, DescribesItsPropertiesInOrder) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELISYPIntrospectable> introspectable = KELQueryInterface<KELISYPIntrospectable>(page.Get());
  ASSERT_TRUE(introspectable);
  std::vector<std::string> names;
  std::vector<std::string> readOnly;
  // GetOwnProperties leaves out what the parent class describes, so Tooltip and Icon of the root
  // node do not appear. The names are compared as vectors, which makes their order part of the
  // check.
  for (const KELSYPPropertyDescription &property : introspectable->GetMetaClass()->GetOwnProperties()) {
    names.push_back(property.name.Str());
    if (property.readOnly)
      readOnly.push_back(property.name.Str());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Resource", "Items", "ExpandFlag", "SearchStatus", "Title",
                                             "RepositoryName", "CurrentPageName", "IconName", "PageTreePath"}));
  EXPECT_EQ(readOnly, (std::vector<std::string>{"Items", "CurrentPageName", "PageTreePath"}));
  EXPECT_EQ(introspectable->GetMetaClass()->GetParentName(), "KELAfrModelRoot");
  // Setting the property by its name and as text must end in the same member that the typed getter
  // reads.
  EXPECT_EQ(introspectable->SetPropertyFromText("RepositoryName", "OtherRepo"), S_OK);
  EXPECT_EQ(page->GetRepositoryName(), KELUnicodeString("OtherRepo"));

  AddItem(*page, "GridSpacing");
  KELSmartPtr<KELISYPCollection> items = KELQueryInterface<KELISYPCollection>(page.Get());
  ASSERT_TRUE(items);
  EXPECT_EQ(items->GetItemCount(), 1);
}

TEST_F(KELCAfrPreferencePageTest, IconNameAndSearchStatusAnnounceOnlyChanges) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  // Listen returns a reference to a list that goes on growing, so the comparison at the end sees
  // each event raised after this point.
  std::vector<std::string> &heard = Listen(*page);
  page->SetIconName("I_Page");
  page->SetIconName("I_Page");
  page->SetSearchStatus(true);
  page->SetSearchStatus(true);
  // The repository name really changes here, yet no event may follow: the expected list ends with
  // SearchStatus.
  page->SetRepositoryName("OtherRepo");
  EXPECT_EQ(heard, (std::vector<std::string>{"IconName", "SearchStatus"}));
}

TEST_F(KELCAfrPreferencePageTest, ExpandingBuildsOnceRegistersTheVisitAndTheHelpId) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("HelpPage", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "GridSpacing");
  // Listening starts after the item is added, so the list holds only what the expansion itself
  // raises.
  std::vector<std::string> &heard = Listen(*page);
  page->SetExpandFlag(true);

  EXPECT_TRUE(KELAfrPageRegistry::IsVisited(page.Get()));
  EXPECT_TRUE(page->GetModelView()) << "the view is built on expansion";
  EXPECT_TRUE(item->GetTemplateInstance()) << "the item built its control form";
  // The order matters: listeners hear ExpandFlag before ChangeValue.
  EXPECT_EQ(heard, (std::vector<std::string>{"ExpandFlag", "ChangeValue"}));
  const KELUnicodeString expected(
      ":HelpRsc::WHURL:Docs/PreferencesMap/ppage.htm:PHURL:Docs/PreferencesUAPanelMap/ppage.htm");
  EXPECT_EQ(manager.GetLongHelpID(), expected);
  // The computed id has to arrive in two places, the manager and the contextual help, and both
  // must hold the same text.
  EXPECT_EQ(KELAfrContextualHelp::Get().GetCurrentHelpId(), expected);
}

TEST_F(KELCAfrPreferencePageTest, ExpandingAnExpandedPageOnlyMarksItLastExpanded) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  page->SetExpandFlag(true);
  // The page would already be the last expanded one after the first expansion. Putting another
  // path in its place makes the effect of the second call visible.
  KELAfrPageRegistry::SetLastExpandedPagePath("Another/Page.xml");
  std::vector<std::string> &heard = Listen(*page);
  page->SetExpandFlag(true);
  // No event means that setting a flag that is already true neither builds nor refreshes.
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(KELCAfrPreferencePage::GetLastExpandedPagePath(), page->GetPageFilePath());
}

TEST_F(KELCAfrPreferencePageTest, APageExpandedTwiceRefreshesOnly) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, "GridSpacing");
  page->SetExpandFlag(true);
  ASSERT_NE(item->GetControl(), nullptr);
  // The instance name and the counter are taken after the first build. Finding both unchanged
  // after the second expansion shows that no new control form was made.
  KELString instance = item->GetInstanceName();
  int counter = KELAfrPrefItem::GetItemCounter();
  EXPECT_EQ(item->GetControlValue(), KELUnicodeString("10"));

  // The page has to be collapsed first, because setting the flag to true again would only mark the
  // page and not read the value.
  page->SetExpandFlag(false);
  int stored = 33;
  // Written past the control, so 33 can get into it only by a new read of the repository.
  page->GetSysSettingRepository()->WriteAttr("GridSpacing", &stored);
  page->SetExpandFlag(true);
  EXPECT_EQ(item->GetControlValue(), KELUnicodeString("33")) << "the value is read again";
  EXPECT_EQ(item->GetInstanceName(), instance) << "the control form is not built again";
  EXPECT_EQ(KELAfrPrefItem::GetItemCounter(), counter);
  // A page expanded twice still counts as one visit.
  EXPECT_EQ(KELAfrPageRegistry::GetVisitedPages().size(), 1u);
}

TEST_F(KELCAfrPreferencePageTest, PagesExpandedWhileTheIndexIsBuiltAreNotVisited) {
  UseManager();
  // Has to be set before the expansion, since that is when the visit would be registered.
  manager.buildingIndex = true;
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  page->SetExpandFlag(true);
  EXPECT_FALSE(KELAfrPageRegistry::IsVisited(page.Get()));
  EXPECT_TRUE(page->GetModelView()) << "its view is built all the same";
}

TEST_F(KELCAfrPreferencePageTest, HelpIdComesFromWebHelpOrLongHelpIdOrTheDefault) {
  struct Case {
    const char *name;
    const char *resource;
    const char *helpId;
  };
  // The rows go down the order of choice: a web help entry, then a long help id, then the default
  // pair of pages. The last row repeats the first page name with another resource and gets the
  // default, so the help text depends on the resource as well as on the name.
  for (Case c :
       {Case{"HelpPage", "ModelTest",
             ":HelpRsc::WHURL:Docs/PreferencesMap/ppage.htm:PHURL:Docs/PreferencesUAPanelMap/ppage.htm"},
        Case{"OnlyLongHelp", "ModelTest", ":HelpRsc::Only"},
        Case{"Plain", "ModelTest",
             ":HelpRsc::WHURL:PreferencesMap/preferences-c-ov.htm:PHURL:PreferencesUAPanelMap/preferences-c-ov.htm"},
        Case{"HelpPage", "",
             ":HelpRsc::WHURL:PreferencesMap/preferences-c-ov.htm:PHURL:PreferencesUAPanelMap/preferences-c-ov.htm"}})
    EXPECT_EQ(MakePage(c.name, "ModelRepo", c.resource)->ComputeHelpId(), KELUnicodeString(c.helpId)) << c.name;
}

TEST_F(KELCAfrPreferencePageTest, ItemsAlignToTheWidestLabel) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> narrow = AddItem(*page, "GridSpacing");
  KELSmartPtr<KELAfrPrefItem> wide = AddItem(*page, "Tolerance");
  // The title must be in place before the page expands, as the expansion applies the common label
  // width to both items.
  wide->SetTitle("A much wider title than the other");
  page->SetExpandFlag(true);
  // The measured width loses its fraction before the margin of 5 is added: 180.6 would give 180 +
  // 5 = 185. The narrow item gets the same number, so the controls of both start in one column.
  int widest = static_cast<int>(KELVidTextUtilities::GetDefaultStringSize(wide->GetTitle()).x) + 5;
  EXPECT_EQ(narrow->GetAppliedLabelWidth(), widest);
  EXPECT_EQ(wide->GetAppliedLabelWidth(), widest);
  EXPECT_EQ(narrow->GetIconName(), "I_Grid") << "icons are looked up before the view is built";
}

TEST_F(KELCAfrPreferencePageTest, CancelRollsBackEachRepositoryOnce) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> first = MakePage("First", "ModelRepo");
  AddItem(*first, "GridSpacing");
  KELSmartPtr<KELCAfrPreferencePage> second = MakePage("Second", "OtherRepo");
  AddItem(*second, "Other");
  AddItem(*second, "Extra")->SetRepositoryName("ExtraRepo");
  // Repository names are compared ignoring case, so this is the repository of the first page. It
  // is reached in two ways, through a visited page and through an item, and may be rolled back
  // only once.
  AddItem(*second, "Tolerance")->SetRepositoryName("MODELREPO"); // the first page's, touched as well
  first->SetExpandFlag(true);
  second->SetExpandFlag(true);
  // The two are ExtraRepo and MODELREPO, both brought in by items of the second page. A page's own
  // repository is reached through its visit and is not counted here.
  ASSERT_EQ(KELAfrPageRegistry::GetTouched().size(), 2u);

  int changed = 77;
  double ratio = 2.5;
  // The comparison goes through std::string because two const char pointers would be compared by
  // address. It picks the setting that belongs to each repository.
  for (const char *name : {"ModelRepo", "OtherRepo"})
    Open(name)->WriteAttr(name == std::string("ModelRepo") ? "GridSpacing" : "Other", &changed);
  Open("ExtraRepo")->WriteAttr("Extra", &ratio);
  KELCAfrPreferencePage::CancelVisitedPages();

  EXPECT_EQ(ReadInt(Open("ModelRepo").Get(), "GridSpacing"), 10);
  // The two repositories go back to different states: GridSpacing falls back to its reference
  // value of 10, while Other has no value left and ReadInt returns its fallback.
  EXPECT_EQ(ReadInt(Open("OtherRepo").Get(), "Other"), -1);
  double extra = -1;
  EXPECT_EQ(Open("ExtraRepo")->ReadAttr("Extra", &extra), 0) << "the touched repository is rolled back";
  std::vector<KELAfrRepository> touched = KELAfrPageRegistry::GetTouched();
  // Cancelling takes ModelRepo out of the touched list because the first page has already rolled
  // it back. ExtraRepo belongs to no page, so it is rolled back from the list and stays in it,
  // while the visits are all cleared.
  ASSERT_EQ(touched.size(), 1u) << "a page's repository leaves the touched ones, so it is not rolled back twice";
  EXPECT_EQ(touched[0].GetName(), "ExtraRepo");
  EXPECT_TRUE(KELAfrPageRegistry::GetVisitedPages().empty());
}

TEST_F(KELCAfrPreferencePageTest, SaveWritesVisitedAndTouchedRepositoriesAndKeepsTheVisits) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  AddItem(*page, "Extra")->SetRepositoryName("ExtraRepo");
  // The expansion registers both: the page becomes visited and the item's ExtraRepo becomes
  // touched. Saving works from these two lists, so without it nothing would be there to save.
  page->SetExpandFlag(true);
  int spacing = 12;
  double extra = 0.25;
  Open("ModelRepo")->WriteAttr("GridSpacing", &spacing);
  Open("ExtraRepo")->WriteAttr("Extra", &extra);
  KELCAfrPreferencePage::SaveVisitedPages();
  for (const char *file : {"ModelRepo.json", "ExtraRepo.json"})
    EXPECT_TRUE(std::ifstream(userFolder.Path() / file).good()) << file;
  EXPECT_NE(userFolder.Read("ModelRepo.json").find("GridSpacing"), std::string::npos);
  // Saving leaves the visit registered, while cancelling clears the list.
  EXPECT_EQ(KELAfrPageRegistry::GetVisitedPages().size(), 1u);
}

TEST_F(KELCAfrPreferencePageTest, ResetPageResetsItsItemsAndSavesTheRepository) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  AddItem(*page, "GridSpacing");
  KELSmartPtr<KELSysSettingRepository> repository = Open("ModelRepo");
  int spacing = 42;
  int stray = 5;
  repository->WriteAttr("GridSpacing", &spacing);
  repository->WriteAttr("NotOnThePage", &stray);
  // The page was never expanded and no manager is in use, so a reset must work from the items
  // alone.
  page->ResetPage();
  EXPECT_EQ(ReadInt(repository.Get(), "GridSpacing"), 10) << "the administrator value";
  EXPECT_EQ(ReadInt(repository.Get(), "NotOnThePage"), 5) << "settings of no item stay";
  // The stray value survives the reset, so finding it in the file proves that the repository was
  // written out and not just changed in memory.
  EXPECT_NE(userFolder.Read("ModelRepo.json").find("NotOnThePage"), std::string::npos) << "the repository was saved";
}

TEST_F(KELCAfrPreferencePageTest, ResetOfTheUnavailableCommandsPageResetsTheWholeRepository) {
  // The name is given in another case than in the Open call below. Both must reach one repository,
  // and the page must be recognised by its repository name whatever the case.
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "AFRDECLUNAVAILABLECOMMANDS");
  AddItem(*page, "Listed");
  KELSmartPtr<KELSysSettingRepository> repository = Open("afrDeclUnavailableCommands");
  int listed = 9;
  int other = 8;
  repository->WriteAttr("Listed", &listed);
  repository->WriteAttr("NotOnThePage", &other);
  page->ResetPage();
  EXPECT_EQ(ReadInt(repository.Get(), "Listed"), 1);
  // No item shows this setting and still it goes from 8 back to 2. On an ordinary page it would
  // have stayed at 8, as the test above shows for its stray value.
  EXPECT_EQ(ReadInt(repository.Get(), "NotOnThePage"), 2);
}

TEST_F(KELCAfrPreferencePageTest, TreePathComesFromTheManager) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  // This has to be checked before UseManager is called, because afterwards the page has a manager
  // to ask.
  EXPECT_TRUE(page->GetPageTreePath().IsEmpty()) << "without a manager";
  UseManager();
  KELICAfrComponent *made = nullptr;
  ASSERT_EQ(KELCAfrComponentServices::KELCAfrInstantiateComponent("ModelPages/HelpPage.xml", "HelpPage",
                                                                  "ModelHelpPage", &made),
            S_OK)
      << KELCAfrComponentServices::GetLastError();
  auto component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  // The cast gives null when the component's model is of another class, and the assertion then
  // stops the test before the pointer is used.
  auto *filePage = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel());
  ASSERT_NE(filePage, nullptr);
  KELString file = filePage->GetPageFilePath().ConvertToChar();
  ASSERT_TRUE(file.EndsWith("ModelPages/HelpPage.xml")) << file;
  // The expected path is a fixed heading followed by the page file's path cut at its last slash,
  // so the file name itself does not appear in it.
  EXPECT_EQ(filePage->GetPageTreePath(),
            KELUnicodeString("Display of Corrected/" + file.SubString(0, file.SearchLast("/"))));
  KELCAfrComponentServices::KELCAfrDeleteComponent("ModelHelpPage");
}

TEST_F(KELCAfrPreferencePageTest, FindItemByNameLooksThroughGroups) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  AddItem(*page, "First");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*page, "");
  // The item is a child of the group and not of the page, so a search through the page's direct
  // children alone would miss it.
  KELSmartPtr<KELAfrPrefItem> nested = AddItem(*group, "Nested");
  EXPECT_EQ(KELCAfrPreferencePage::FindItemByName(page.Get(), "Nested"), nested.Get());
  EXPECT_EQ(KELCAfrPreferencePage::FindItemByName(page.Get(), "Absent"), nullptr);
}
} // namespace

namespace {
TEST_F(KELCAfrPreferencePageTest, APageFileShowsTheSettingsOfItsItems) {
  UseManager();
  KELSmartPtr<KELSysSettingRepository> repository = Open("ModelRepo");
  double tolerance = 0.125;
  // Stored before the page file is loaded, so the 0.125 shown later must have been read from the
  // repository.
  repository->WriteAttr("Tolerance", &tolerance);
  KELICAfrComponent *made = nullptr;
  ASSERT_EQ(KELCAfrComponentServices::KELCAfrInstantiateComponent("ModelPages/DisplayPage.xml", "ModelDisplayPage",
                                                                  "ModelDisplayPage", &made),
            S_OK)
      << KELCAfrComponentServices::GetLastError();
  auto component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  component->SetVisibility(true);
  auto *page = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetRepositoryName(), KELUnicodeString("ModelRepo"));
  ASSERT_EQ(page->GetItemCount(), 4);

  page->SetExpandFlag(true);
  // The lambda copies a plain pointer to the page, which is valid as long as the component above
  // is held.
  auto item = [page](const char *name) { return KELCAfrPreferencePage::FindItemByName(page, name); };
  ASSERT_NE(item("GridSpacing"), nullptr);
  // The test writes no GridSpacing, so the reference value is shown.
  EXPECT_EQ(item("GridSpacing")->GetControlValue(), KELUnicodeString("10"));
  EXPECT_EQ(item("Tolerance")->GetControlValue(), KELUnicodeString("0.125"));
  // A setting without a data type gets no control, although the item exists on the page.
  EXPECT_EQ(item("OnlyRoles")->GetControl(), nullptr);
  EXPECT_EQ(KELCAfrPreferencePage::GetLastExpandedPagePath(), page->GetPageFilePath());
  KELCAfrComponentServices::KELCAfrDeleteComponent("ModelDisplayPage");
}
} // namespace

namespace {
TEST_F(KELCAfrPreferencePageTest, ResetOfTheVisitedPagesShowsTheAdministratorsValues) {
  UseManager();
  KELSmartPtr<KELCAfrPreferencePage> visited = MakePage("Visited", "ModelRepo");
  KELSmartPtr<KELAfrPrefItem> item = AddItem(*visited, "GridSpacing");
  // This page is never expanded. It is there to show that the reset follows the visits and not the
  // pages that happen to exist.
  KELSmartPtr<KELCAfrPreferencePage> notShown = MakePage("NotShown", "OtherRepo");
  AddItem(*notShown, "Other");
  visited->SetExpandFlag(true);
  int spacing = 64;
  int other = 3;
  Open("ModelRepo")->WriteAttr("GridSpacing", &spacing);
  Open("OtherRepo")->WriteAttr("Other", &other);
  // The write above went past the control, so the control has to be told to read the value. The
  // assertion on 64 then makes sure that the 10 expected later is a real change.
  item->RefreshFromRepository();
  ASSERT_EQ(item->GetControlValue(), KELUnicodeString("64"));
  // Listening starts after the refresh, so the events heard come from the reset alone.
  std::vector<std::string> &heard = Listen(*item);

  KELCAfrPreferencePage::ResetVisitedPages();
  EXPECT_EQ(item->GetControlValue(), KELUnicodeString("10"));
  EXPECT_EQ(ReadInt(Open("OtherRepo").Get(), "Other"), 3) << "a page that was not shown keeps its values";
  // Only the last event is checked: others may come before it, but ValueChanged has to close the
  // reset.
  EXPECT_EQ(heard.back(), "ValueChanged") << "the views are finished again";
}
} // namespace
