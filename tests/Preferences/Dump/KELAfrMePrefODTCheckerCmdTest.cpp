//===- KELAfrMePrefODTCheckerCmdTest.cpp - The command that dumps the last page -===//
#include "KELAfrMePrefODTCheckerCmd.h"
#include "KELAfrDumpRegistration.h"
#include "KELCAfrPreferencesManager.h"
#include "KELObjectModel.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Runs the command against a throwaway settings folder, with the real dump replaced by a function
// that only records the file names it is given. That function captures the fixture, so TearDown
// puts the previous one back before the fixture dies. TearDown also destroys the manager, which
// lets a test start without one, and then deletes commands still waiting for destruction.
class KELAfrMePrefODTCheckerCmdTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(KELSettingStore::Configure(_settings.Path().string(), {}), S_OK);
    _previous = KELAfrMePrefODTCheckerCmd::SetCommandDump(
        [this](const KELUnicodeString &fileName) { _dumped.push_back(fileName); });
  }
  void TearDown() override {
    KELAfrMePrefODTCheckerCmd::SetCommandDump(_previous);
    KELCAfrPreferencesManager::DestroyManager();
    KELCommand::ProcessDelayedDestructions();
  }

  KELTempDir _settings;
  KELAfrMePrefODTCheckerCmd::CommandDump _previous;
  std::vector<KELUnicodeString> _dumped;
};
} // namespace

TEST_F(KELAfrMePrefODTCheckerCmdTest, TheCommandDumpsToItsFileWhileAManagerExistsAndThenGoes) {
  // Asking for the manager creates it when there is none, which is all the set-up the command
  // needs.
  ASSERT_NE(KELCAfrPreferencesManager::GetPreferencesManager(), nullptr);
  KELUnicodeString file("/tmp/page.xml");
  KELAfrMePrefODTCheckerCmd *command = fctCreateKELAfrMePrefODTCheckerCmd(&file);
  ASSERT_NE(command, nullptr);
  // The dump has already happened when the create function returns; nothing has to be run
  // afterwards.
  EXPECT_EQ(_dumped, std::vector<KELUnicodeString>{file});
  EXPECT_TRUE(command->IsDestructionRequested());
  EXPECT_GE(KELCommand::CountPendingDestructions(), 1);
  // Deletes the command, so `command` must not be used below this line.
  KELCommand::ProcessDelayedDestructions();
  EXPECT_EQ(KELCommand::CountPendingDestructions(), 0);
}

TEST_F(KELAfrMePrefODTCheckerCmdTest, WithoutAFileNameOrAManagerTheCommandOnlyGoes) {
  KELUnicodeString file("/tmp/page.xml");
  // Has to be checked before the first GetPreferencesManager call, which would create the manager.
  ASSERT_FALSE(KELCAfrPreferencesManager::HasManager());
  EXPECT_TRUE(fctCreateKELAfrMePrefODTCheckerCmd(&file)->IsDestructionRequested());

  ASSERT_NE(KELCAfrPreferencesManager::GetPreferencesManager(), nullptr);
  EXPECT_TRUE(fctCreateKELAfrMePrefODTCheckerCmd(nullptr)->IsDestructionRequested());
  // Checked once at the end, covering both the missing manager and the missing file name.
  EXPECT_TRUE(_dumped.empty());
}

TEST_F(KELAfrMePrefODTCheckerCmdTest, TheCommandIsMadeByItsClassName) {
  // The class must be registered with the object model before it can be created by name.
  KELAfrDumpRegisterClasses(KELObjectModel::Get());
  ASSERT_NE(KELCAfrPreferencesManager::GetPreferencesManager(), nullptr);
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELAfrMePrefODTCheckerCmd");
  auto *command = dynamic_cast<KELAfrMePrefODTCheckerCmd *>(made.Get());
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->IsDestructionRequested());
  EXPECT_TRUE(_dumped.empty()) << "made by name, it has no file to dump to";
  EXPECT_EQ(command->GetName(), KELString("KELAfrMePrefODTCheckerCmd"));
}
