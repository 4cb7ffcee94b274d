//===- KELIndexGenerationInstallation.h - An installation whose index is generated -*- C++ -*-===//
#pragma once

#include "KELAfrPreferencesRegistration.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencesManager.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELRecord.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// The fixture installation under fixtures/index (pages in both trees, two
/// pages in one file, an empty item group), the sample's window file, a
/// fresh settings folder and a fresh index folder ("KELUserSettingPath").
class KELIndexGenerationTest : public testing::Test {
protected:
  static std::string DataFolder() {
    const char *data = std::getenv("KEL_TEST_DATA");
    return data ? data : ".";
  }
  static std::string FixtureFolder() {
    return (std::filesystem::path(DataFolder()) / "fixtures/index").lexically_normal().string();
  }
  static std::string WindowCatalogFolder() {
    return (std::filesystem::path(DataFolder()) / "../../../sample/resources/msgcatalog").lexically_normal().string();
  }

  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    UseInstallation(FixtureFolder());
    ASSERT_EQ(KELSettingStore::Configure((_settings.Path() / "user").string(), {}), S_OK);
    KELRecord::GetMain().SetMode(KELRecordMode::None);
  }

  void TearDown() override {
    KELCAfrPreferencesManager::DestroyManager(0);
    unsetenv("KELUserSettingPath");
    unsetenv("KELMsgCatalogPath");
    KELEnvironment::ForgetKeptValues();
    KELCatalogPath::ForgetConfiguration();
  }

  /// Pages and catalogs from `root` (its CAfrComponents and msgcatalog), the index into IndexFolder().
  void UseInstallation(const std::string &root) {
    const std::string catalogs = root + "/msgcatalog;" + WindowCatalogFolder();
    setenv("KELMsgCatalogPath", catalogs.c_str(), 1);
    setenv("KELUserSettingPath", IndexFolder().c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    KELCatalogPath::ForgetConfiguration();
    KELCAfrComponentServices::SetComponentDirectories({});
    KELCAfrComponentServices::ForgetParsedFiles();
  }

  std::string IndexFolder() const { return _index.Path().string(); }
  std::string IndexPath() const { return IndexFolder() + "/MePrefSearchIndexEnglish.txt"; }
  std::string TemporaryPath() const { return IndexFolder() + "/MePrefSearchIndexEnglish_temp.txt"; }

  /// The manager, its window built on `path`.
  KELCAfrPreferencesManager *BuiltManager(const char *path = "MainPreferences\\General") {
    KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
    EXPECT_NE(manager, nullptr);
    if (manager)
      EXPECT_GE(manager->Build(path), 0) << KELCAfrComponentServices::GetLastError();
    return manager;
  }

  static std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

  KELTempDir _settings;
  KELTempDir _index;
};
