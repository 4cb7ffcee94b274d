//===- KELSaveFailureTextTest.cpp - A failed save told in the user's language -===//
#include "KELAfrPreferencesSave.h"
#include "KELAfrRepository.h"
#include "KELCatalogPath.h"
#include "KELMsgCatalog.h"
#include "KELSettingFileLayer.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

/// Every write fails with one errno, as on a full disk.
class FullDisk : public KELSettingFileLayer {
public:
  ssize_t Write(int, const void *, std::size_t) override {
    errno = ENOSPC;
    return -1;
  }
};

class KELSaveFailureTextTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(KELSettingStore::Configure(Folder(), {}), S_OK); }
  void TearDown() override {
    KELSettingStore::SetFileLayer(nullptr);
    KELSettingStore::TakeFileNotices();
    KELCatalogPath::ForgetConfiguration();
  }

  /// The sample's catalog folder, which holds the window catalog in the three languages.
  static std::string SampleCatalogs() {
    const char *data = std::getenv("KEL_TEST_DATA");
    return (std::filesystem::path(data ? data : ".") / "../../../sample/application/resources/msgcatalog")
        .lexically_normal()
        .string();
  }
  static void UseLanguage(const char *language) { KELCatalogPath::Configure(SampleCatalogs().c_str(), language); }

  std::string Folder() const { return (_root.Path() / "settings").string(); }

  /// Saves the repository "Grid" with one value typed, every write failing;
  /// gives the text the window shows of it.
  std::string FailedSaveText() {
    KELAfrRepository repository = KELAfrRepository::Open("Grid");
    int spacing = 55;
    repository.Write("Spacing", &spacing);
    KELSettingStore::SetFileLayer(std::make_shared<FullDisk>());
    KELAfrPreferencesSave::Begin();
    testing::internal::CaptureStderr();
    HRESULT status = KELAfrPreferencesSave::Save(repository);
    std::string logged = testing::internal::GetCapturedStderr();
    KELSettingStore::SetFileLayer(nullptr);
    EXPECT_LT(status, 0);
    EXPECT_NE(logged.find("No space left on device"), std::string::npos) << "the log keeps English: " << logged;
    return KELAfrPreferencesLastSaveFailure();
  }

private:
  KELTempDir _root;
};

// The window's text of a full disk is the catalog's, in each language, with
// the repository, its file, the file that could not be written and the cause.
TEST_F(KELSaveFailureTextTest, AFullDiskIsToldInTheUsersLanguage) {
  const std::string file = Folder() + "/Grid.json";
  struct Case {
    const char *language;
    std::string expected;
  };
  const Case cases[] = {
      {"English", "Cannot save the settings of \"Grid\" to " + file + ": the temporary file " + file +
                      ".tmp cannot be written: No space left on device"},
      {"French", "Impossible d'enregistrer les paramètres de « Grid » dans " + file + " : le fichier temporaire " +
                     file + ".tmp ne peut pas être écrit : il ne reste plus d'espace sur le disque"},
      {"German", "Die Einstellungen von „Grid“ können nicht in " + file + " gespeichert werden: die temporäre Datei " +
                     file + ".tmp kann nicht geschrieben werden: auf dem Datenträger ist kein Platz mehr frei"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.language);
    UseLanguage(c.language);
    EXPECT_EQ(FailedSaveText(), c.expected);
  }
}

// Without any catalog the store's own English texts serve, still naming the
// file and the cause.
TEST_F(KELSaveFailureTextTest, WithoutTheCatalogTheEnglishTextServes) {
  KELCatalogPath::Configure((Folder() + "/no-catalogs").c_str(), "French");
  const std::string file = Folder() + "/Grid.json";
  EXPECT_EQ(FailedSaveText(), "Cannot save the settings of \"Grid\" to " + file + ": the temporary file " + file +
                                  ".tmp cannot be written: No space left on device");
}

// A damaged file found when a repository opens is told as what happened to
// it: kept aside, defaults shown.
TEST_F(KELSaveFailureTextTest, ADamagedFileIsToldInTheUsersLanguage) {
  UseLanguage("German");
  std::filesystem::create_directories(Folder());
  std::ofstream(Folder() + "/Broken.json", std::ios::binary) << "{";
  KELSettingStore::TakeFileNotices();
  testing::internal::CaptureStderr();
  KELAfrRepository repository = KELAfrRepository::Open("Broken");
  testing::internal::GetCapturedStderr();
  std::vector<KELSettingFailure> notices = KELSettingStore::TakeFileNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(KELAfrPreferencesSave::DescribeStoreFailure(notices[0]).ConvertToUTF8(),
            "Die Einstellungsdatei " + Folder() + "/Broken.json ist beschädigt; sie wird als " + notices[0].kept +
                " aufbewahrt, und ihre Einstellungen zeigen ihre Standardwerte.");
}

// Every message the store can give is in the window catalog of each language
// of the sample, translated: none falls back to English.
TEST_F(KELSaveFailureTextTest, EveryStoreMessageIsTranslated) {
  using What = KELSettingFailure::What;
  using Cause = KELSettingFailure::Cause;
  std::vector<std::string> keys;
  for (int w = 0; w <= static_cast<int>(What::DamagedLevel); ++w)
    keys.push_back(KELSettingFailure::Key(static_cast<What>(w)));
  for (int c = static_cast<int>(Cause::NoSpace); c <= static_cast<int>(Cause::Other); ++c)
    keys.push_back(KELSettingFailure::Key(static_cast<Cause>(c)));
  KELUnicodeString params[3] = {KELUnicodeString("P1"), KELUnicodeString("P2"), KELUnicodeString("P3")};
  for (const std::string &key : keys) {
    SCOPED_TRACE(key);
    UseLanguage("English");
    std::optional<KELUnicodeString> english = KELMsgCatalog::FindDisplayText("MePreferences", key.c_str(), params, 3);
    ASSERT_TRUE(english) << "missing in English";
    for (const char *language : {"French", "German"}) {
      SCOPED_TRACE(language);
      UseLanguage(language);
      std::optional<KELUnicodeString> text = KELMsgCatalog::FindDisplayText("MePreferences", key.c_str(), params, 3);
      ASSERT_TRUE(text);
      EXPECT_NE(*text, *english) << "not translated";
      // The same parameters are put in place in every language.
      for (const char *p : {"P1", "P2", "P3"})
        EXPECT_EQ(text->ConvertToUTF8().find(p) == std::string::npos,
                  english->ConvertToUTF8().find(p) == std::string::npos)
            << p << " in \"" << *text << "\" against \"" << *english << "\"";
    }
  }
}

} // namespace
