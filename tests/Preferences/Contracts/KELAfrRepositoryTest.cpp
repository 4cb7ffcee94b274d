//===- KELAfrRepositoryTest.cpp - The repository holder -------------------===//
#include "KELAfrRepository.h"

#include "KELAfrRepositoryKind.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

namespace {
// Checks the holder that opens a settings repository and passes reads, writes, commits and
// rollbacks on to it. The fixture configures the store in a temporary folder before each test, so
// values do not carry over between tests. The last test works without the fixture, since a holder
// that opened nothing has to refuse each call by itself.
class KELAfrRepositoryTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(KELSettingStore::Configure((folder.Path() / "user").string(), {}), S_OK); }
  KELTempDir folder;
};
} // namespace

TEST_F(KELAfrRepositoryTest, OpensTheKindInUseAndBranchesOnIt) {
  ASSERT_EQ(KELAfrRepositoryKind::IsNewRepoAPI(), 1) << "MePref_OldRepoAPIs must not be set for this test";
  KELAfrRepository repository = KELAfrRepository::Open("Display");
  ASSERT_TRUE(repository);
  EXPECT_TRUE(repository.IsNewKind());
  EXPECT_EQ(repository.GetKindName(), KELString("KELSysSettingRepository"));
  // 0.1 has no exact binary form, so plain equality holds only if the same float comes back
  // unrounded.
  float written = 0.1f, read = 0;
  ASSERT_TRUE(SUCCEEDED(repository.Write("Zoom", &written)));
  ASSERT_NE(repository.Read("Zoom", &read), 0);
  EXPECT_EQ(read, written);

  // Both kinds are views of one store: the older kind sees the same working value.
  KELAfrRepository older(KELSettingRepository::GetRepository("display", 0, 1, nullptr));
  older.GetSettingRepository()->Release(); // the holder keeps its own reference
  float seen = 0;
  // The value is found under the lower-case name "display" and before any save.
  ASSERT_NE(older.Read("Zoom", &seen), 0);
  EXPECT_EQ(seen, written);
  EXPECT_EQ(older.GetKindName(), KELString("KELSettingRepository"));
}

TEST_F(KELAfrRepositoryTest, RollbackReturnsToTheCommitPoint) {
  KELAfrRepository repository = KELAfrRepository::Open("General");
  int first = 3, second = 7, read = 0;
  repository.Write("Undo", &first);
  ASSERT_EQ(repository.Commit(), S_OK);
  repository.Write("Undo", &second);
  // Takes back only what came after the commit: the 7 goes and the 3 returns.
  ASSERT_EQ(repository.Rollback(), S_OK);
  ASSERT_NE(repository.Read("Undo", &read), 0);
  EXPECT_EQ(read, first);
}

TEST(KELAfrRepositoryEmpty, AnEmptyHolderSkipsEveryOperation) {
  // A name that would lead out of the folder opens nothing.
  KELAfrRepository none = KELAfrRepository::Open("../outside");
  EXPECT_FALSE(none);
  int value = 42;
  EXPECT_EQ(none.Read("Any", &value), 0);
  // A read that finds nothing leaves the caller's variable untouched.
  EXPECT_EQ(value, 42);
  EXPECT_EQ(none.Write("Any", &value), E_FAIL);
  EXPECT_EQ(none.SaveRepository(), E_FAIL);
  EXPECT_EQ(none.GetName(), KELString());
}
