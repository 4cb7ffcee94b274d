//===- KELSearchBarTest.cpp - The strip above the pages: search field and expand buttons -===//
#include "KELManagerTestInstallation.h"

#include "KELAfrAccentFolding.h"
#include "KELAfrPrefPageStateToggle.h"
#include "KELAfrSearchIndexRecords.h"
#include "KELCAfrPreferencePage.h"
#include "KELICAfrComponent.h"
#include "KELISYPIntrospectable.h"
#include "KELScopedFeatureSwitches.h"

#include <fstream>

namespace {
using Manager = KELCAfrPreferencesManager;
using Services = KELCAfrComponentServices;
using Toggle = KELAfrPrefPageStateToggle;

// Two pages of Alpha have titles containing "colour" and the page of Beta has not. A search for
// "colour" started on Beta therefore has to leave that node, which makes both the search and the
// way back visible in the active path.
const char *kIndex = "SystemPath=MainPreferences/Alpha/1_A1.xml@#@PageName=A1#PageTitle=colourone@#@\n"
                     "SystemPath=MainPreferences/Alpha/2_A2.xml@#@PageName=A2#PageTitle=colourtwo@#@\n"
                     "SystemPath=MainPreferences/Beta/1_B1.xml@#@PageName=B1#PageTitle=shade@#@\n";

/// The search result fixture with the strip switched on.
class KELSearchBarTest : public KELManagerTest {
protected:
  // The variables are set before the kept values are forgotten, so that the next read finds the
  // new ones. Index records left by an earlier test are dropped as well, before this test's index
  // file is written.
  void SetUp() override {
    KELManagerTest::SetUp();
    UseCatalogFolders(Fixture("result/msgcatalog"));
    UseLanguage("English");
    setenv("KELUserSettingPath", _index.Path().string().c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    KELAfrSearchIndexRecords::OfProcess().Forget();
    // The file name ends in the interface language chosen above; the fixture provides an index for
    // English only.
    std::ofstream(_index.Path() / "MePrefSearchIndexEnglish.txt", std::ios::binary) << kIndex;
  }
  // The manager is taken down while the environment still stands. Then the variables go, and after
  // them the values, records and folding table kept from them, so that nothing carries over to the
  // next test.
  void TearDown() override {
    KELManagerTest::TearDown();
    for (const char *name : {"KELUserSettingPath", "KELUILanguage"})
      unsetenv(name);
    KELEnvironment::ForgetKeptValues();
    KELAfrSearchIndexRecords::OfProcess().Forget();
    KELAfrAccentFolding::ForgetProcessTable();
  }

  // The catalog folders are set again after the language changes, so that later lookups use the
  // new language. This also returns to the "result" installation, so a test that wants another one
  // must choose it afterwards.
  void UseLanguage(const char *language) {
    setenv("KELUILanguage", language, 1);
    UseCatalogFolders(Fixture("result/msgcatalog"));
  }

  static KELSmartPtr<KELICAfrComponent> Strip() { return Services::KELCAfrGetComponent("MyToggleButton"); }
  // Null when there is no strip or its model is of another type. The strip's component owns the
  // model, so the pointer is not to be used after the manager is destroyed.
  static Toggle *StripModel() {
    KELSmartPtr<KELICAfrComponent> strip = Strip();
    return strip ? dynamic_cast<Toggle *>(strip->GetModel()) : nullptr;
  }
  // Reads by property name through the introspection interface, not through the getter. A failed
  // query or read gives "(unreadable)", which cannot be mistaken for an empty property.
  static KELUnicodeString Read(Toggle &toggle, const char *property) {
    KELSmartPtr<KELISYPIntrospectable> described =
        KELQueryInterface<KELISYPIntrospectable>(static_cast<KELSYPObject *>(&toggle));
    KELSYPValue value;
    if (!described || FAILED(described->GetPropertyValue(property, value)))
      return "(unreadable)";
    return value.ToText();
  }

  // These hold for the whole fixture. A test that needs other settings declares its own scoped
  // switches, which apply until the end of their block.
  KELScopedFeatureSwitches _switches{
      {"MEPREFERENCES_SEARCH", 1}, {"PrefrerenceSearch", 1}, {"MePref_ExpanAll_CollapseAll", 1}};
  KELTempDir _index;
};

TEST_F(KELSearchBarTest, ThePlaceholderIsLookedUpAtTheFirstReadOnly) {
  auto toggle = KELSmartPtr<Toggle>::Adopt(new Toggle());
  EXPECT_EQ(Read(*toggle, "ExpandTitle"), KELUnicodeString("Expand all"));
  EXPECT_EQ(Read(*toggle, "CollapseTitle"), KELUnicodeString("Collapse all"));
  EXPECT_EQ(Read(*toggle, "SearchAvailability"), KELUnicodeString("1"));
  EXPECT_EQ(Read(*toggle, "PlaceHolderText"), KELUnicodeString("Search the preferences"));

  UseLanguage("French");
  // The new strip proves that the catalog now answers in French. Without that check, the English
  // text still given by the first strip could simply mean that the language had not changed.
  auto french = KELSmartPtr<Toggle>::Adopt(new Toggle());
  ASSERT_EQ(french->GetPlaceHolderText(), KELUnicodeString("Rechercher dans les préférences"))
      << "a first read now finds the French text";
  EXPECT_EQ(toggle->GetPlaceHolderText(), KELUnicodeString("Search the preferences")) << "a second read loads nothing";
  toggle->SetPlaceHolderText("Find");
  EXPECT_EQ(toggle->GetPlaceHolderText(), KELUnicodeString("Find"));
  // An empty text counts as not yet looked up, so the next read goes to the catalog again, and by
  // now that is the French one.
  toggle->SetPlaceHolderText(KELUnicodeString());
  EXPECT_EQ(toggle->GetPlaceHolderText(), KELUnicodeString("Rechercher dans les préférences"))
      << "an emptied placeholder is looked up again";
}

TEST_F(KELSearchBarTest, OneStripExistsAtATimeAndTheProcessReachesIt) {
  EXPECT_EQ(Toggle::Current(), nullptr);
  {
    auto first = KELSmartPtr<Toggle>::Adopt(new Toggle());
    EXPECT_EQ(Toggle::Current(), first.Get());
  }
  EXPECT_EQ(Toggle::Current(), nullptr) << "a strip that goes clears the pointer";
}

TEST_F(KELSearchBarTest, TheStripSitsInTheSearchHostOrInThePageContainer) {
  // The search switch decides the host: with 1 the strip sits in the search area, with 0 in the
  // page container.
  struct Case {
    const char *installation;
    int searchLayout;
    const char *host;
  };
  const Case cases[] = {
      {"result/msgcatalog", 1, "FormVertical/FormHorizontal1/Search"},
      {"panel/msgcatalog", 0, "FormHorizontal/MainForm/PreferenceContainer"},
  };
  for (const Case &c : cases) {
    KELScopedFeatureSwitches layout{{"MEPREFERENCES_SEARCH", c.searchLayout}, {"MePref_ExpanAll_CollapseAll", 1}};
    UseCatalogFolders(Fixture(c.installation));
    Manager *manager = BuiltManager();
    KELSmartPtr<KELICAfrComponent> host = manager->GetComponentFromPath(manager->GetWindow(), c.host, '/');
    ASSERT_TRUE(host) << c.host;
    ASSERT_TRUE(Strip()) << c.installation;
    EXPECT_EQ(Strip()->GetParentComponent(), host.Get()) << c.host;
    EXPECT_TRUE(Strip()->GetVisibility());
    EXPECT_TRUE(host->GetVisibility());
    EXPECT_EQ(Toggle::Current(), StripModel());
    // Each round destroys its manager, so the next layout is built from nothing and the strip's
    // deletion is checked for both hosts.
    Manager::DestroyManager(0);
    EXPECT_FALSE(Strip()) << "the teardown deletes the strip";
    EXPECT_EQ(Toggle::Current(), nullptr);
  }
}

TEST_F(KELSearchBarTest, WithoutTheSwitchThereIsNoStrip) {
  // Search stays on here, which shows that the expand and collapse switch alone decides whether
  // the strip exists.
  KELScopedFeatureSwitches off{{"MEPREFERENCES_SEARCH", 1}, {"MePref_ExpanAll_CollapseAll", 0}};
  BuiltManager();
  EXPECT_FALSE(Strip());
}

TEST_F(KELSearchBarTest, FinishingAnEditSearchesAndEmptyingTheFieldEndsTheSearch) {
  // Starting on Beta gives the search a node to come back to, which the last expectation checks.
  Manager *manager = BuiltManager("MainPreferences\\Beta");
  KELSmartPtr<KELICAfrComponent> strip = Strip();
  ASSERT_TRUE(strip);
  KELUnicodeString text;
  testing::internal::CaptureStdout();
  strip->FireEvent("OnTextChange", {}, KELSYPValue::Unicode("colo"));
  EXPECT_EQ(manager->GetSearchState(text), 0) << "typing alone does not search";
  // The text is kept in lower case, so "Colour" is read back as "colour" and matches the titles
  // "colourone" and "colourtwo".
  strip->FireEvent("OnEditorEditingFinished", {}, KELSYPValue::Unicode("Colour"));
  EXPECT_EQ(manager->GetSearchState(text), 1);
  EXPECT_EQ(text, KELUnicodeString("colour"));
  EXPECT_EQ(manager->GetActivePath(), KELString("ShowFullSearchResult"));

  strip->FireEvent("CollapseAllButtonClickCB", {}, KELSYPValue());
  // Collapsing comes first and expanding second, so each check sees a state that the button itself
  // must have brought about. at(0) throws if a result page has no model, which fails the test.
  for (const char *identifier : {"MainPreferences_Alpha_1_A1ComID", "MainPreferences_Alpha_2_A2ComID"})
    EXPECT_FALSE(Manager::PageModelsOf(Services::KELCAfrGetComponent(identifier).Get()).at(0)->GetExpandFlag());
  strip->FireEvent("ExpandAllButtonClickCB", {}, KELSYPValue());
  for (const char *identifier : {"MainPreferences_Alpha_1_A1ComID", "MainPreferences_Alpha_2_A2ComID"})
    EXPECT_TRUE(Manager::PageModelsOf(Services::KELCAfrGetComponent(identifier).Get()).at(0)->GetExpandFlag());

  // The same event that did not start a search with "colo" does end one when its text is empty,
  // without waiting for the edit to finish.
  strip->FireEvent("OnTextChange", {}, KELSYPValue::Unicode(""));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(manager->GetSearchState(text), 0);
  EXPECT_EQ(manager->GetActivePath(), KELString("MainPreferences/Beta"));
}

TEST_F(KELSearchBarTest, TheLinkToTheSearchPreferencesEmptiesTheFieldAndOpensTheirPage) {
  Manager *manager = BuiltManager("MainPreferences\\Beta");
  Toggle *toggle = StripModel();
  ASSERT_TRUE(toggle);
  // The text is set on the model directly, so no search runs and the link alone has to empty the
  // field.
  toggle->SetSearchText("colour");
  Strip()->FireEvent("OnOpenSearchPreferences", {}, KELSYPValue());
  EXPECT_TRUE(toggle->GetSearchText().IsEmpty());
  EXPECT_EQ(manager->GetActivePath(), KELString("MainPreferences\\General2\\SearchPreferences"));
}

TEST_F(KELSearchBarTest, LeavingAResultForAPageEmptiesTheField) {
  Manager *manager = BuiltManager("MainPreferences\\Beta");
  Toggle *toggle = StripModel();
  ASSERT_TRUE(toggle);
  testing::internal::CaptureStdout();
  Strip()->FireEvent("OnEditorEditingFinished", {}, KELSYPValue::Unicode("colour"));
  // The argument names a page, while the active path afterwards is the node that holds it:
  // 2_A2.xml leads to MainPreferences/Alpha.
  manager->LeaveSearchForPage("MainPreferences/Alpha/2_A2.xml");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(toggle->GetSearchText().IsEmpty());
  EXPECT_EQ(manager->GetActivePath(), KELString("MainPreferences/Alpha"));
}
} // namespace
