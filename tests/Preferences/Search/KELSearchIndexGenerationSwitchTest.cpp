//===- KELSearchIndexGenerationSwitchTest.cpp - Page identifiers named after their system path -===//
#include "KELIndexGenerationInstallation.h"

#include "KELPlatformQueries.h"

TEST_F(KELIndexGenerationTest, PagesOfTheSameBaseNameUnderTwoTreesAreBothWritten) {
  ASSERT_NE(IsNewRecordVersion("PrefrerenceSearch", 1), 0);
  KELCAfrPreferencesManager *manager = BuiltManager();
  ASSERT_NE(manager, nullptr);
  manager->BuildIndex();
  const std::string index = Read(IndexPath());
  EXPECT_NE(index.find("SystemPath=MainPreferences/General/1_Tool.xml@#@PageName=Tool#"), std::string::npos) << index;
  EXPECT_NE(
      index.find(
          "SystemPath=AllPreferences/Infrastructure/Tool.xml@#@PageName=InfraTool#PageTitle=infrastructuretool@#@\n"),
      std::string::npos)
      << index;
}

// The feature switch is read once per process, before any test runs.
int main(int argc, char **argv) {
  setenv("KELFeatureSwitches", "PrefrerenceSearch=1", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
