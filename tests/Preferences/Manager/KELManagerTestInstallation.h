//===- KELManagerTestInstallation.h - A small installation for manager tests -*- C++ -*-===//
#pragma once

#include "KELAfrContextualHelp.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencesManager.h"
#include "KELCAfrVariablesServices.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELRecord.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

/// The fixture installation: page files and catalogs under fixtures/inst
/// (and a second folder fixtures/inst2), the window file of the sample
/// installation, and a fresh settings folder. Environment variables read
/// once per process are forgotten around each test, so that a test can set
/// its own.
class KELManagerTest : public testing::Test {
protected:
  static std::string DataFolder() {
    const char *data = std::getenv("KEL_TEST_DATA");
    return data ? data : ".";
  }
  static std::string Fixture(const std::string &relative) {
    return (std::filesystem::path(DataFolder()) / "fixtures" / relative).lexically_normal().string();
  }
  static std::string SampleCatalogFolder() {
    return (std::filesystem::path(DataFolder()) / "../../../sample/resources/msgcatalog").lexically_normal().string();
  }
  /// The catalog folders of the installation; the component folders follow from them.
  static std::string CatalogFolders(bool withWindow = true) {
    std::string folders = Fixture("inst/msgcatalog") + ";" + Fixture("inst2/msgcatalog");
    if (withWindow)
      folders += ";" + SampleCatalogFolder();
    return folders;
  }

  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    UseCatalogFolders(CatalogFolders());
    for (const char *name :
         {"PREFERENCE_PAGES_TO_EXPAND", "AFR_TEST_PREFERENCES", "Preference_TreeFiltering_ON", "KELA2XMode"})
      unsetenv(name);
    KELEnvironment::ForgetKeptValues();
    ASSERT_EQ(KELSettingStore::Configure(_settings.Path().string(), {}), S_OK);
    KELRecord::GetMain().SetMode(KELRecordMode::None);
  }

  void TearDown() override {
    KELCAfrPreferencesManager::DestroyManager(0);
    for (const char *name : {"$DUMP_Reset_Condition", "$MePreferenceNewTreeFormat", "$IsCAfrPrefODTMode"})
      KELCAfrVariablesServices::DeleteGlobalVariable(name);
    KELRecord::GetMain().SetMode(KELRecordMode::None);
    for (const char *name :
         {"PREFERENCE_PAGES_TO_EXPAND", "AFR_TEST_PREFERENCES", "Preference_TreeFiltering_ON", "KELA2XMode"})
      unsetenv(name);
    KELEnvironment::ForgetKeptValues();
  }

  static void UseCatalogFolders(const std::string &folders) {
    setenv("KELMsgCatalogPath", folders.c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    KELCatalogPath::ForgetConfiguration();
    KELCAfrComponentServices::SetComponentDirectories({});
    KELCAfrComponentServices::ForgetParsedFiles();
  }

  /// The manager, built on `path`; the test fails when the window is not made.
  KELCAfrPreferencesManager *BuiltManager(const char *path = "") {
    KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
    EXPECT_NE(manager, nullptr);
    if (!manager)
      return nullptr;
    EXPECT_GE(manager->Build(path), 0) << KELCAfrComponentServices::GetLastError();
    EXPECT_NE(manager->GetWindow(), nullptr);
    return manager;
  }

  KELTempDir _settings;
};
