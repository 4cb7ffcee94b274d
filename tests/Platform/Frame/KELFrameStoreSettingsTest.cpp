//===- KELFrameStoreSettingsTest.cpp - Frame services over the settings store ===//
#include "KELFrameStoreSettings.h"
#include "KELApplicationFrame.h"
#include "KELIFrameSettings.h"
#include "KELPAfrProfileServices.h"
#include "KELSettingStore.h"
#include "KELSysSettingRepository.h"
#include "KELTempDir.h"
#include "KELUserSettingsManager.h"

#include <gtest/gtest.h>

namespace {
class KELFrameStoreSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The store is pointed at this test's own folder before a repository is asked for, so Display
    // starts without values from another test.
    ASSERT_EQ(KELSettingStore::Configure((_dir.Path() / "user").string(), {}), S_OK);
    KELApplicationFrame::GetFrame()->SetSettings(nullptr); // the store's access, the default
    // Adopt takes over the reference that GetRepository returns, so no extra one is left to
    // release.
    _repository = KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("Display", 0));
    ASSERT_TRUE(_repository);
  }
  KELIFrameSettings &Settings() { return *KELApplicationFrame::GetFrame()->GetSettings(); }

  // Members are destroyed in reverse order, so the repository is released before the folder it is
  // stored in is removed.
  KELTempDir _dir;
  KELSmartPtr<KELSysSettingRepository> _repository;
};

TEST_F(KELFrameStoreSettingsTest, EachStoredValueReadsWithItsNumbersOrText) {
  const int count = 7;
  // 4000000000 is above the largest 32-bit int, 2147483647, so it survives only if the value is
  // read back as unsigned.
  const unsigned int colour[3] = {40, 44, 4000000000u};
  const double ratio = 0.1;
  const float width = 0.3f;
  const int four[4] = {1, -2, 3, -4};
  const KELUnicodeString path("Gén/Display.xml");
  _repository->WriteAttr("Count", &count);
  _repository->WriteAttr("Colour", colour, 3);
  _repository->WriteAttr("Ratio", &ratio);
  _repository->WriteAttr("Width", &width);
  _repository->WriteAttr("Four", four, 4);
  _repository->WriteAttr("Path", &path);

  struct Case {
    const char *name;
    KELProfileValue expected;
  };
  // A stored float comes back as a double with the float's rounding: Width is expected as 0.3f
  // widened, about 0.300000012, and not as 0.3.
  const Case cases[] = {
      {"Count", KELListValint{7}},           {"Colour", KELListVal<unsigned int>{40, 44, 4000000000u}},
      {"Ratio", KELListValdouble{0.1}},      {"Width", KELListValdouble{static_cast<double>(0.3f)}},
      {"Four", KELListValint{1, -2, 3, -4}}, {"Path", KELListValKELUnicodeString{path}},
  };
  for (const Case &c : cases) {
    KELProfileValue value;
    EXPECT_EQ(Settings().ReadValue("Display", c.name, value), S_OK) << c.name;
    EXPECT_EQ(value, c.expected) << c.name;
  }
  // The 99 is a marker: both misses below have to leave it in place. A repository name that points
  // out of the folder is answered like a value that was never set, not with an error.
  KELProfileValue untouched = KELListValint{99};
  EXPECT_EQ(Settings().ReadValue("Display", "NeverSet", untouched), S_FALSE);
  EXPECT_EQ(Settings().ReadValue("../Outside", "Count", untouched), S_FALSE);
  EXPECT_EQ(untouched, (KELProfileValue(KELListValint{99})));
}

TEST_F(KELFrameStoreSettingsTest, ValuesWrittenThroughTheFrameReachTheRepository) {
  ASSERT_EQ(Settings().WriteValue("Display", "Colour", KELListVal<unsigned int>{1, 2, 3}), S_OK);
  ASSERT_EQ(Settings().WriteValue("Display", "Name", KELListValKELUnicodeString{"Main"}), S_OK);
  ASSERT_EQ(Settings().WriteValue("Display", "Width", KELListVal<float>{0.25f}), S_OK);
  // A default-made value holds no list at all, so there is nothing to store and the write is
  // refused.
  EXPECT_EQ(Settings().WriteValue("Display", "Nothing", KELProfileValue()), E_INVALIDARG);
  unsigned int colour[3] = {};
  // ReadAttr returns the number of elements read, here the three of the colour.
  EXPECT_EQ(_repository->ReadAttr("Colour", colour, 3), 3);
  EXPECT_EQ(colour[2], 3u);
  KELUnicodeString name;
  EXPECT_NE(_repository->ReadAttr("Name", &name), 0);
  EXPECT_EQ(name, KELUnicodeString("Main"));
  float width = 0;
  EXPECT_NE(_repository->ReadAttr("Width", &width), 0);
  EXPECT_EQ(width, 0.25f);
}

TEST_F(KELFrameStoreSettingsTest, AnExportRunBackRestoresTheStoredValues) {
  const int count = 7;
  const unsigned int colour[3] = {40, 44, 52};
  const KELUnicodeString path("General/Display.xml");
  _repository->WriteAttr("Count", &count);
  _repository->WriteAttr("Colour", colour, 3);
  _repository->WriteAttr("Path", &path);
  _repository->SaveRepository(nullptr);

  KELUserSettingsManager *manager = KELUserSettingsManager::GetEditorManager("KELIUserSettings");
  manager->SetMacroFolder(_dir.Path().string());
  // The names and repositories are matched by position, and the count says how many of them to
  // export. The last argument is the file name without its ending.
  ASSERT_EQ(manager->DumpSettings({"Count", "Colour", "Path"}, 3, {"Display", "Display", "Display"}, "Display"), S_OK);
  // Colour was written as unsigned but is exported as int, since 40, 44 and 52 all fit one. The
  // store keeps the numbers, not the type they were written with.
  EXPECT_EQ(_dir.Read("Display.KELMacro"), "# KEL settings macro 1\nrepository \"Display\"\nset \"Count\" int 7\n"
                                           "set \"Colour\" int 40 44 52\n"
                                           "set \"Path\" text \"General/Display.xml\"\n");
  // The value is moved away from 7 first, so reading 7 afterwards shows that the macro wrote it.
  const int changed = 1;
  _repository->WriteAttr("Count", &changed);
  ASSERT_EQ(manager->RunSettingsMacro(manager->GetMacroFilePath("Display")), S_OK);
  int read = 0;
  EXPECT_NE(_repository->ReadAttr("Count", &read), 0);
  EXPECT_EQ(read, 7);
  unsigned int colourRead[3] = {};
  EXPECT_EQ(_repository->ReadAttr("Colour", colourRead, 3), 3)
      << "numbers come back whatever type they were written as";
  EXPECT_EQ(colourRead[2], 52u);
  // The manager is not owned by this test and lives on, so it must not keep pointing at a folder
  // that is about to go.
  manager->SetMacroFolder("");
}

TEST_F(KELFrameStoreSettingsTest, AProfileIsAppliedToTheStoreAndSaved) {
  KELPAfrProfileServices::SetProfileFolder(_dir.Path().string());
  _dir.Write("Designer.json", R"({"Repositories": {"Display": {"Count": 12, "Colour": [1, 2, 3]}}})");
  // With flags of 0 the profile is applied and saved in one call.
  ASSERT_EQ(KELPAfrProfileServices::ApplyProfile("Designer", 0, nullptr), S_OK);
  // Rollback drops changes that were not saved. Reading 12 after it shows that ApplyProfile saved
  // the value itself.
  _repository->Rollback(); // what was saved stays
  int count = 0;
  EXPECT_NE(_repository->ReadAttr("Count", &count), 0);
  EXPECT_EQ(count, 12);
  // Each repository is kept in a JSON file named after it, inside the folder given to Configure.
  EXPECT_TRUE(std::filesystem::exists(_dir.Path() / "user" / "Display.json"));
  KELPAfrProfileServices::SetProfileFolder("");
}
} // namespace
