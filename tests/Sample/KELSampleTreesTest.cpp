//===- KELSampleTreesTest.cpp - The preferences manager on the sample installation -===//
//
// The manager builds the window on the sample installation as the demo does:
// the environment names the installation before anything reads it, so the
// installation's own feature switches (the new tree format) are in force.
//
//===----------------------------------------------------------------------===//
#include "KELAfrModelRoot.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELAfrSearchIndexRecords.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesManager.h"
#include "KELICAfrComponent.h"
#include "KELPlatformQueries.h"
#include "KELSettingStore.h"
#include "KELSysSettingRepository.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
using Manager = KELCAfrPreferencesManager;

fs::path SampleRoot() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (fs::path(data ? data : ".") / "../../sample").lexically_normal();
}

// An empty list gives an empty string, which is how the page table below expects a node without
// pages.
std::string Join(const KELListValKELString &list) {
  std::string joined;
  for (const KELString &entry : list)
    joined += (joined.empty() ? "" : ", ") + entry.Str();
  return joined;
}

// The node counts itself, then adds the counts of those children that are tree nodes. Children of
// another class are neither counted nor descended into, so a node holding only pages gives 1.
int CountNodes(const KELICAfrComponent &node) {
  int count = 1;
  for (const KELSmartPtr<KELICAfrComponent> &child : node.GetChildren())
    if (child->GetComponentClass() == "KELCAfrTree")
      count += CountNodes(*child);
  return count;
}

class KELSampleTreesTest : public ::testing::Test {
protected:
  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    ASSERT_EQ(KELSettingStore::Configure(userFolder.Path().string(), {}), S_OK);
    manager = Manager::GetPreferencesManager();
    ASSERT_NE(manager, nullptr);
  }
  // The fixture's pointer is not valid after this; the next test's SetUp fetches the manager
  // again.
  void TearDown() override { Manager::DestroyManager(0); }

  // Looks a node up from the window: the default tree path of the node comes first, then a
  // backslash and the node's own path, and the whole chain is split at the backslashes. Callers
  // build the window first and check the result before using it.
  KELSmartPtr<KELICAfrComponent> Node(const std::string &path) {
    KELString chain = manager->GetDefaultTreePath(KELString(path)) + "\\" + KELString(path);
    return manager->GetComponentFromPath(manager->GetWindow(), chain, '\\');
  }

  KELTempDir userFolder;
  Manager *manager = nullptr;
};

TEST_F(KELSampleTreesTest, TheInstallationTurnsTheNewTreeFormatOn) {
  // Asked without building a window: the answer has to come from the installation named in main,
  // since that also clears any switches inherited from the shell.
  EXPECT_NE(IsNewRecordVersion("MePreferenceNewTreeFormat", 1), 0);
}

// One row of the table: a node's path and its page files as Join writes them, in the order
// expected.
struct NodePages {
  const char *path;
  const char *pages;
};

TEST_F(KELSampleTreesTest, EveryNodeListsItsPagesInPositionOrder) {
  ASSERT_GE(manager->Build(""), 0);
  const NodePages nodes[] = {
      {"MainPreferences\\Profile", "UserProfile.xml"},
      {"MainPreferences\\General", "1_General.xml, 2_UnitsAndDimensions.xml, 3_Documents.xml, 4_Session.xml"},
      {"MainPreferences\\General\\Display", "1_Display.xml, 2_Visualization.xml, 3_Appearance.xml"},
      {"MainPreferences\\General\\Performance", "1_Performance.xml, 2_Diagnostics.xml"},
      {"MainPreferences\\General2\\SearchPreferences", "SearchOptions.xml"},
      {"MainPreferences\\Tools\\Measure", "MeasureTools.xml"},
      {"AllPreferences\\Infrastructure\\PartInfrastructure", "1_PartGeneral.xml"},
      {"AllPreferences\\Infrastructure\\MaterialLibrary", "Materials.xml"},
      {"AllPreferences\\MechanicalDesign\\PartDesign", "1_PartDesign.xml"},
      {"AllPreferences\\MechanicalDesign\\Sketcher", "Sketcher.xml"},
      {"AllPreferences\\MechanicalDesign\\AssemblyDesign", "AssemblyDesign.xml"},
      {"AllPreferences\\MechanicalDesign\\Drafting", "Drafting.xml, LinesAndSymbols.xml"},
      {"MainPreferences\\General2", ""},
  };
  // Comparing the joined text checks the order as well as the names, so swapped pages fail. EXPECT
  // lets the remaining rows run after a mismatch. The last row shows that a node does not list the
  // pages of its children: General2 has none, although SearchPreferences below it has one.
  for (const NodePages &node : nodes)
    EXPECT_EQ(Join(manager->GetPageListAtPath(node.path)), node.pages) << node.path;
}

TEST_F(KELSampleTreesTest, TheAddOnPageCreatesItsNodesWithTheirTexts) {
  ASSERT_GE(manager->Build(""), 0);
  ASSERT_TRUE(Node("MainPreferences\\Tools")) << "the add-on creates the node Tools";
  KELSmartPtr<KELICAfrComponent> measure = Node("MainPreferences\\Tools\\Measure");
  ASSERT_TRUE(measure);
  // The display text and icon are read through the concrete model type, so a model of another type
  // must stop the test here, before the pointer is used.
  auto *model = dynamic_cast<KELAfrModelRoot *>(measure->GetModel());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetDisplay().ConvertToUTF8(), "Measure");
  EXPECT_EQ(model->GetIcon().ConvertToUTF8(), "I_Measure");
}

TEST_F(KELSampleTreesTest, TheMainTreeHoldsAtLeastEightNodes) {
  ASSERT_GE(manager->Build(""), 0);
  KELSmartPtr<KELICAfrComponent> root = Node("MainPreferences");
  ASSERT_TRUE(root);
  // The root is part of the count, so this asks for at least seven tree nodes below it.
  EXPECT_GE(CountNodes(*root), 8);
}
/// The item names of the pages of the shown node, page after page.
std::string ItemsOfPages(Manager &manager) {
  std::string names;
  // Goes from each page instance's identifier to its component, from there to the page models, and
  // then along each model's children by their sibling links. The names therefore come out in page
  // order, then in child order.
  for (const KELString &identifier : manager.GetPageInstances())
    for (KELCAfrPreferencePage *page :
         Manager::PageModelsOf(KELCAfrComponentServices::KELCAfrGetComponent(identifier).Get()))
      for (KELAfrModelBase *child = page->GetFirstChild(); child; child = child->GetNextSibling())
        names += (names.empty() ? "" : ", ") + child->GetName().Str();
  return names;
}

TEST_F(KELSampleTreesTest, TheSearchPreferencesPageSetsWhatTheNextSearchDoes) {
  ASSERT_GE(manager->Build("MainPreferences\\General2\\SearchPreferences"), 0);
  EXPECT_EQ(ItemsOfPages(*manager), "TreeFiltering, PageExpandOptions, NumberOfPagesToExpand");

  // What the page's controls write, read by each search as it begins.
  auto options = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  ASSERT_TRUE(options);
  // The first three values are written as the page's controls would write them; the last two are
  // what the search settings must then say.
  struct Step {
    int treeFiltering, expandOption, pages;
    bool filteringOff;
    int pagesToExpand;
  };
  // The second step turns both options off: the page count stays 2 but pagesToExpand becomes -1,
  // so the number counts only while the expand option is 1. The third changes the number to 7 and
  // expects 7, which shows that the settings are read anew and not kept from the first step.
  for (const Step &step : {Step{1, 1, 2, false, 2}, Step{0, 0, 2, true, -1}, Step{1, 1, 7, false, 7}}) {
    ASSERT_EQ(options->WriteAttr("TreeFiltering", &step.treeFiltering), S_OK);
    ASSERT_EQ(options->WriteAttr("PageExpandOptions", &step.expandOption), S_OK);
    ASSERT_EQ(options->WriteAttr("NumberOfPagesToExpand", &step.pages), S_OK);
    KELUnicodeString text("colour");
    KELListValKELUnicodeString results;
    // Keeps what the search prints out of the test's output. The capture ends before the next
    // ASSERT, because a failure in between would leave it open, and only one capture of stdout may
    // be active at a time.
    testing::internal::CaptureStdout();
    manager->SearchIndex(text, results);
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(results.IsEmpty()) << "the sample's index knows colours";
    KELAfrSearchSettings settings = manager->GetSearchSettings();
    EXPECT_EQ(settings.treeFilteringOff, step.filteringOff) << step.treeFiltering;
    EXPECT_EQ(settings.pagesToExpand, step.pagesToExpand) << step.pages;
    // Each step ends with a search for an empty text, so the next search for "colour" does not
    // directly follow one for the same word.
    KELUnicodeString none;
    testing::internal::CaptureStdout();
    manager->SearchIndex(none, results);
    testing::internal::GetCapturedStdout();
  }
}
} // namespace

int main(int argc, char **argv) {
  fs::path root = SampleRoot();
  std::string catalogs =
      (root / "application/resources/msgcatalog").string() + ";" + (root / "resources/msgcatalog").string();
  setenv("KELInstallationRoot", root.c_str(), 1);
  setenv("KELMsgCatalogPath", catalogs.c_str(), 1);
  // The language is fixed because the tests compare display texts, such as "Measure", with their
  // English form.
  setenv("KELUILanguage", "English", 1);
  // A value inherited from the shell could otherwise decide the switches that the first test
  // expects from the installation.
  unsetenv("KELFeatureSwitches");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
