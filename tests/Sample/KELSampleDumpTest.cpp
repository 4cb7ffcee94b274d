//===- KELSampleDumpTest.cpp - Dumps of sample pages against checked-in files -===//
//
// The manager dumps three pages of the sample installation (numbers, choices,
// texts) as the command and as a checkpoint, in the short and the detailed
// item form; each dump is compared with its file under fixtures/dumps (set
// KEL_UPDATE_GOLDEN=1 to rewrite them after an intended change).
//
//===----------------------------------------------------------------------===//
#include "KELAfrPreferencesRegistration.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesController.h"
#include "KELCAfrPreferencesManager.h"
#include "KELGoldenFile.h"
#include "KELICAfrComponent.h"
#include "KELRecord.h"
#include "KELScopedFeatureSwitches.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
using Manager = KELCAfrPreferencesManager;

// Starts from KEL_TEST_DATA, or the current directory when it is unset, goes up two levels and
// down into sample. The path is simplified as text without touching the disk: /src/tests/data
// becomes /src/sample.
fs::path SampleRoot() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (fs::path(data ? data : ".") / "../../sample").lexically_normal();
}

fs::path Golden(const std::string &name) { return fs::path(__FILE__).parent_path() / "fixtures" / "dumps" / name; }

// Binary mode keeps the bytes as they were written. A file that can't be opened gives an empty
// string, so a dump that was never written shows up as a mismatch.
std::string Read(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct SamplePage {
  const char *kind; // what the page holds, names its files
  const char *node; // the tree node showing it
  const char *file; // its page file
};

// The kind becomes the start of the golden file names, such as numbers_command_short.xml, and the
// test suffix. The file is compared with the end of a page's path, so its folder is not needed
// here.
const SamplePage kPages[] = {
    {"numbers", "MainPreferences/General/Performance", "1_Performance.xml"},
    {"choices", "MainPreferences/General/Display", "3_Appearance.xml"},
    {"texts", "MainPreferences/General", "3_Documents.xml"},
};

class KELSampleDumpTest : public ::testing::TestWithParam<SamplePage> {
protected:
  // The store is pointed at a new temporary folder without administrator levels before the manager
  // builds its pages. A failed assertion here also keeps the test body from running.
  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    ASSERT_EQ(KELSettingStore::Configure(userFolder.Path().string(), {}), S_OK);
    manager = Manager::GetPreferencesManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->Build(""), 0);
    ExpandSamplePage();
  }
  // Runs even after a failed SetUp. The record mode belongs to a shared object, so it is put back
  // before the next page's test.
  void TearDown() override {
    KELRecord::GetMain().SetMode(KELRecordMode::None);
    Manager::DestroyManager(0);
  }

  // Shows the page's node and expands the page, which makes it the page expanded last.
  void ExpandSamplePage() {
    manager->SetActivePath(KELString(GetParam().node));
    for (const KELString &identifier : manager->GetPageInstances())
      for (KELCAfrPreferencePage *page :
           Manager::PageModelsOf(KELCAfrComponentServices::KELCAfrGetComponent(identifier).Get()))
        if (page->GetPageFilePath().ConvertToUTF8().ends_with(GetParam().file))
          page->SetExpandFlag(true);
    // Stops a renamed page file or a wrong node here, instead of letting it appear later as a
    // puzzling difference between dumps.
    ASSERT_TRUE(KELCAfrPreferencePage::GetLastExpandedPagePath().ConvertToUTF8().ends_with(GetParam().file))
        << "expanded last: " << KELCAfrPreferencePage::GetLastExpandedPagePath();
  }

  std::string CommandDump() {
    const KELUnicodeString file((userFolder.Path() / "command.xml").string().c_str());
    manager->DumpPrefXMLDataToFile(&file);
    return Read(file.ConvertToUTF8());
  }

  // Failures come back as text in angle brackets, which then fails the comparison and shows its
  // reason there.
  std::string CheckpointDump() {
    KELSmartPtr<KELICAfrComponent> window = KELCAfrComponentServices::KELCAfrGetComponent("pPreferenceContainer");
    auto *controller = window ? dynamic_cast<KELCAfrPreferencesController *>(window->GetController()) : nullptr;
    if (!controller)
      return "<no controller>";
    const std::string captures = (userFolder.Path() / "captures").string();
    // Both variables outlive the test, but each call overwrites them with its own folder and kind
    // before capturing starts.
    setenv("ADL_ODT_REF", captures.c_str(), 1);
    setenv("ODT_LOG_NAME", GetParam().kind, 1);
    KELRecord::GetMain().SetMode(KELRecordMode::Capture);
    long status = controller->WriteODTCheckpoint();
    // Switched off before the status is looked at, so the early return can't leave capturing on.
    KELRecord::GetMain().SetMode(KELRecordMode::None);
    if (status != S_OK)
      return "<checkpoint status " + std::to_string(status) + ">";
    return Read(controller->GetCheckpointWriter().GetReferenceFile().Str());
  }

  // Destroyed with the fixture, after TearDown, so the folder still exists while the manager is
  // being destroyed.
  KELTempDir userFolder;
  Manager *manager = nullptr;
};

TEST_P(KELSampleDumpTest, TheShortFormsMatchTheCheckedInDumps) {
  // The switch holds for both dumps and ends with the test's scope.
  KELScopedFeatureSwitches shortForm{{"MEPref_ODT_Checker", 0}};
  const std::string kind = GetParam().kind;
  EXPECT_TRUE(KELGoldenFile::Matches(CommandDump(), Golden(kind + "_command_short.xml")));
  EXPECT_TRUE(KELGoldenFile::Matches(CheckpointDump(), Golden(kind + "_checkpoint_short.xml")));
}

TEST_P(KELSampleDumpTest, TheDetailedFormsMatchTheCheckedInDumps) {
  KELScopedFeatureSwitches detailedForm{{"MEPref_ODT_Checker", 1}};
  const std::string kind = GetParam().kind;
  EXPECT_TRUE(KELGoldenFile::Matches(CommandDump(), Golden(kind + "_command_detailed.xml")));
  EXPECT_TRUE(KELGoldenFile::Matches(CheckpointDump(), Golden(kind + "_checkpoint_detailed.xml")));
}

// The kind serves as the test name suffix, so it must stay unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(SamplePages, KELSampleDumpTest, ::testing::ValuesIn(kPages),
                         [](const auto &info) { return std::string(info.param.kind); });
} // namespace

// The environment is fixed before any test runs, so switches and folders set in the developer's
// shell don't reach the dumps. Paths in the catalog list are separated by semicolons.
int main(int argc, char **argv) {
  fs::path root = SampleRoot();
  std::string catalogs =
      (root / "application/resources/msgcatalog").string() + ";" + (root / "resources/msgcatalog").string();
  setenv("KELInstallationRoot", root.c_str(), 1);
  setenv("KELMsgCatalogPath", catalogs.c_str(), 1);
  setenv("KELUILanguage", "English", 1);
  unsetenv("KELFeatureSwitches");
  unsetenv("UpdateMEPrefODTChecker");
  // Values below the home folder and the machine's folders dump the same on every machine.
  setenv("HOME", "/home/sample", 1);
  for (const char *folder : {"KELTemp", "ADL_ODT_IN", "ADL_ODT_TMP"})
    unsetenv(folder);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
