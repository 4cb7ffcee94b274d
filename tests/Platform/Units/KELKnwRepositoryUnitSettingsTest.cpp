//===- KELKnwRepositoryUnitSettingsTest.cpp - Units in the settings store --===//
#include "KELKnwRepositoryUnitSettings.h"
#include "KELKnwGlobalFunctions.h"

#include "KELSettingStore.h"
#include "KELSysSettingRepository.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

namespace {
// Runs the dictionary against the real settings store, placed in a temporary folder so that each
// test starts from a store of its own.
class KELKnwRepositoryUnitSettingsTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(KELSettingStore::Configure(folder.Path().string(), {})));
    ASSERT_TRUE(SUCCEEDED(KELKnwGlobalFunctions::GetParmDictionary(dictionary)));
  }
  // Both the dictionary's unit settings and the store configuration are process-wide, so they are
  // put back for later tests.
  void TearDown() override {
    KELKnwGlobalFunctions::SetUnitSettings(nullptr);
    KELSettingStore::ConfigureFromEnvironment();
  }

  // Adopt takes over the reference that GetRepository hands out. The repository is fetched anew on
  // each call, so that a caller sees the one belonging to the latest configuration.
  static KELSmartPtr<KELSysSettingRepository> Repository() {
    return KELSmartPtr<KELSysSettingRepository>::Adopt(
        KELSysSettingRepository::GetRepository(KELKnwRepositoryUnitSettings::RepositoryName));
  }

  KELTempDir folder;
  KELSmartPtr<KELKnwParmDictionary> dictionary;
};

TEST_F(KELKnwRepositoryUnitSettingsTest, RangeUnitsComeFromTheStoreAndChoicesAreSaved) {
  KELString inches("in"), kilometres("km");
  // The attribute name is the magnitude name followed by ".Range" and the range number. The
  // attributes must be written before the settings are installed, so that the dictionary finds
  // them.
  ASSERT_TRUE(SUCCEEDED(Repository()->WriteAttr("LENGTH.Range1", &inches)));
  ASSERT_TRUE(SUCCEEDED(Repository()->WriteAttr("LENGTH.Range5", &kilometres)));
  KELKnwGlobalFunctions::SetUnitSettings(std::make_shared<KELKnwRepositoryUnitSettings>());
  auto length = dictionary->FindMagnitude("LENGTH");
  EXPECT_EQ(length->GetCurrentUnit()->GetName(), "in");
  EXPECT_EQ(length->GetUnitForRange(5)->GetName(), "km");
  EXPECT_EQ(dictionary->FindMagnitude("ANGLE")->GetCurrentUnit()->GetName(), "deg");

  ASSERT_TRUE(SUCCEEDED(length->SetCurrentUnit(dictionary->FindUnit("ft").Get(), false)));
  // A new configuration reloads the repository from its file: the choice was saved.
  ASSERT_TRUE(SUCCEEDED(KELSettingStore::Configure(folder.Path().string(), {})));
  KELString stored;
  ASSERT_TRUE(Repository()->ReadAttr("LENGTH.Range1", &stored));
  EXPECT_EQ(stored, "ft");

  // A change for the process only must not touch the store, so "ft" from the earlier saved choice
  // is still there.
  ASSERT_TRUE(SUCCEEDED(length->SetCurrentUnit(dictionary->FindUnit("mm").Get(), true)));
  ASSERT_TRUE(Repository()->ReadAttr("LENGTH.Range1", &stored));
  EXPECT_EQ(stored, "ft");
}
} // namespace
