//===- KELSampleSearchIndexTest.cpp - The sample's prebuilt search index is the index it gets -===//
// The sample carries its search index in each language in its static index
// folder; scripts/search-index writes them. Both tests fail once the sample
// changed without the index being written again.
#include "KELAfrPreferencesRegistration.h"
#include "KELAfrSearchIndexFingerprint.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencesManager.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;
using Manager = KELCAfrPreferencesManager;

// The fallback "." makes the result relative to the working directory. The dots are folded as
// text, without touching the disk: /repo/tests/data gives /repo/sample.
fs::path SampleRoot() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (fs::path(data ? data : ".") / "../../sample").lexically_normal();
}

fs::path PrebuiltIndex(const std::string &language) {
  return SampleRoot() / "resources/ApplicationFrame" / ("MePrefSearchIndex" + language + ".txt");
}

// Binary mode keeps line endings, so two files compare byte for byte. A file that cannot be opened
// gives an empty string and no error, so callers that need the file must check for it first.
std::string Read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class KELSampleSearchIndexTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    // The language and the index folder go into the environment before the kept values and parsed
    // files are forgotten. All languages run in one process, so values kept from the previous one
    // could otherwise be used again.
    setenv("KELUILanguage", GetParam().c_str(), 1);
    setenv("KELUserSettingPath", indexFolder.Path().c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    KELCatalogPath::ForgetConfiguration();
    KELCAfrComponentServices::ForgetParsedFiles();
    ASSERT_EQ(KELSettingStore::Configure((settingsFolder.Path() / "user").string(), {}), S_OK);
  }
  void TearDown() override { Manager::DestroyManager(0); }

  KELTempDir settingsFolder;
  KELTempDir indexFolder;
};

TEST_P(KELSampleSearchIndexTest, ThePrebuiltIndexIsTheOneTheSampleGives) {
  Manager *manager = Manager::GetPreferencesManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_GE(manager->Build(""), 0);
  manager->BuildIndex();
  const fs::path written = indexFolder.Path() / ("MePrefSearchIndex" + GetParam() + ".txt");
  // Without this check a missing file would read as empty text and could equal another missing
  // one.
  ASSERT_TRUE(fs::exists(written));
  EXPECT_EQ(Read(written), Read(PrebuiltIndex(GetParam())))
      << PrebuiltIndex(GetParam()) << " differs from the index of the sample (first the index written, then the "
      << "checked-in one); run scripts/search-index";
}

TEST_P(KELSampleSearchIndexTest, ThePrebuiltIndexIsNotOlderThanThePagesAndCatalogs) {
  const KELString prebuilt(PrebuiltIndex(GetParam()).string());
  std::string current;
  ASSERT_EQ(KELAfrSearchIndexFingerprint::Compute(current), S_OK);
  const std::string recorded = Read(KELAfrSearchIndexFingerprint::CompanionOf(prebuilt).Str());
  // Collected only to explain a failure; the verdict comes from IsStale below.
  std::string changes;
  for (const std::string &change : KELAfrSearchIndexFingerprint::Changes(recorded, current))
    changes += "\n  " + change;
  EXPECT_FALSE(KELAfrSearchIndexFingerprint::IsStale(prebuilt))
      << prebuilt.Str() << " is stale; run scripts/search-index. Changed since it was written:" << changes;
}

// The parameter is the language, the middle of the index's file name and the suffix of the test
// name, so it must stay alphanumeric: French gives MePrefSearchIndexFrench.txt.
INSTANTIATE_TEST_SUITE_P(EachLanguage, KELSampleSearchIndexTest, ::testing::Values("English", "French", "German"),
                         [](const auto &info) { return info.param; });
} // namespace

int main(int argc, char **argv) {
  fs::path root = SampleRoot();
  std::string catalogs =
      (root / "application/resources/msgcatalog").string() + ";" + (root / "resources/msgcatalog").string();
  // Set before any test runs, because the fixture adds only the language and folders and relies on
  // these for the installation.
  setenv("KELInstallationRoot", root.c_str(), 1);
  setenv("KELMsgCatalogPath", catalogs.c_str(), 1);
  unsetenv("KELFeatureSwitches");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
