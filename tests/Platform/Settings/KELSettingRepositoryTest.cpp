//===- KELSettingRepositoryTest.cpp - The repositories and their lifecycle -===//
#include "KELSettingsTestSupport.h"

#include "KELEnvironment.h"

#include <sys/stat.h>

#include <bit>
#include <cstdlib>
#include <random>

using namespace kelsettingstest;

namespace {

// Drives named settings repositories of both kinds through opening, writing, committing, rolling
// back, saving, resetting and reading back. The fixture gives each test its own temporary root and
// configures the store on a user folder there with no reference folders, so a test that needs
// reference values calls Configure again before it opens a repository. A repeated Configure also
// plays the part of a new process: what is opened after it starts from the files, not from unsaved
// values. References taken through OpenSys and OpenOlder are released when their holder goes out
// of scope.
class KELSettingRepositoryTest : public SettingsTest {};

TEST_F(KELSettingRepositoryTest, ARepositoryOpenedTwiceByNameIgnoringCaseIsOneSharedObject) {
  auto first = OpenSys("FrameGeneral");
  auto second = OpenSys("FRAMEgeneral");
  ASSERT_TRUE(first.get());
  EXPECT_EQ(first.get(), second.get());
  // The spelling of the first open is kept; opening again as "FRAMEgeneral" does not rename the
  // shared object.
  EXPECT_EQ(first->GetName(), KELString("FrameGeneral"));
  EXPECT_TRUE(first->IsA("KELSysSettingRepository"));
  auto older = OpenOlder("framegeneral");
  ASSERT_TRUE(older.get());
  EXPECT_TRUE(older->IsA("KELSettingRepository"));
  // The temporary holder gives back its own reference at the end of the statement, while older
  // keeps the object usable below.
  EXPECT_EQ(older.get(), OpenOlder("FrameGeneral").get());
  // Both kinds are views of one store.
  int value = 5;
  older->WriteSetting("Shared", &value, 1, 0);
  int read = 0;
  // No commit or save lies between the write and this read, so even uncommitted working values are
  // shared by the two kinds.
  EXPECT_EQ(first->ReadAttr("Shared", &read, 1), 1);
  EXPECT_EQ(read, 5);
}

TEST_F(KELSettingRepositoryTest, ARepositoryLivesWhileTheStoreHoldsIt) {
  // A raw pointer is used instead of a holder so that the test can give up its only reference
  // before the second open.
  KELSysSettingRepository *repository = KELSysSettingRepository::GetRepository("Kept", 0);
  KELString text("typed");
  repository->WriteAttr("T", &text);
  // The pointer must not be used from here on. Nothing was saved, so the "typed" read below can
  // only come from what the store still holds in memory.
  repository->Release();
  auto again = OpenSys("Kept");
  EXPECT_EQ(ReadText(again.get(), "T"), "typed");
}

TEST_F(KELSettingRepositoryTest, NamesThatAreNotPlainFileNamesGiveNoRepository) {
  // Covers the empty name, both kinds of slash, a leading dot, two dots in a row, a control
  // character, a colon and malformed UTF-8: 0xC3 opens a two-byte sequence, but 0x28 cannot
  // continue one.
  const char *bad[] = {"",         ".",       "..",   "../Escape", "a/b",     "a\\b",
                       "..hidden", ".hidden", "a..b", "tab\tname", "C:drive", "\xc3\x28"};
  for (const char *name : bad) {
    SCOPED_TRACE(name);
    EXPECT_EQ(KELSysSettingRepository::GetRepository(name, 0), nullptr);
    EXPECT_EQ(KELSettingRepository::GetRepository(name, 0, 1, nullptr), nullptr);
  }
  // All 201 characters are plain letters, so only the length can be the reason for refusal.
  EXPECT_EQ(KELSysSettingRepository::GetRepository(std::string(201, 'a'), 0), nullptr);
  EXPECT_TRUE(OpenSys("Plain-Name_1.v2").get());
  // "../Escape" taken literally would land beside the user folder, so that is where a stray file
  // is looked for.
  EXPECT_FALSE(std::filesystem::exists(User().parent_path() / "Escape.json"));
}

// One step of the lifecycle table: an operation, then the expected read of "S"
// (nothing: the read fails and the caller keeps its default).
enum class Op { Write, Commit, Rollback, Save, Reopen, ResetOne, ResetAll };
struct Step {
  Op op;
  // Read by Write steps only; the other operations leave it null, and a Write with null would
  // build a KELString from a null pointer.
  const char *value;
  std::optional<std::string> expected;
};

TEST_F(KELSettingRepositoryTest, WriteCommitRollbackSaveReset) {
  ASSERT_EQ(KELSettingStore::Configure(User().string(), References(1)), S_OK);
  WriteLayer(Reference(1), "Life", {{"S", TextEntry("ref1")}});
  // Commit moves the rollback target to "b" but does not reach the file, hence "ref1" after the
  // first Reopen. A reset is itself a working change: ResetOne shows "ref1", the Rollback after it
  // brings back the saved "d", and only ResetAll followed by Save makes "ref1" outlast a Reopen.
  const Step steps[] = {
      {Op::Write, "a", "a"},           {Op::Rollback, nullptr, "ref1"}, {Op::Write, "b", "b"},
      {Op::Commit, nullptr, "b"},      {Op::Write, "c", "c"},           {Op::Rollback, nullptr, "b"},
      {Op::Reopen, nullptr, "ref1"}, // never saved: a new process sees the reference value
      {Op::Write, "d", "d"},           {Op::Save, nullptr, "d"},        {Op::Write, "e", "e"},
      {Op::Rollback, nullptr, "d"}, // the save is a commit point
      {Op::Reopen, nullptr, "d"},      {Op::ResetOne, nullptr, "ref1"}, {Op::Rollback, nullptr, "d"},
      {Op::ResetAll, nullptr, "ref1"}, {Op::Save, nullptr, "ref1"},     {Op::Reopen, nullptr, "ref1"},
  };
  // Held can be neither copied nor assigned, so a pointer to it lets Reopen end one holder and
  // create another.
  auto repository = std::make_unique<Held<KELSysSettingRepository>>(KELSysSettingRepository::GetRepository("Life", 0));
  int index = 0;
  for (const Step &step : steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    KELSysSettingRepository *r = repository->get();
    const char *names[] = {"S"};
    switch (step.op) {
    case Op::Write: {
      KELString v(step.value);
      EXPECT_EQ(r->WriteAttr("S", &v), S_OK);
      break;
    }
    case Op::Commit:
      EXPECT_EQ(r->Commit(0), S_OK);
      break;
    case Op::Rollback:
      EXPECT_EQ(r->Rollback(), S_OK);
      break;
    case Op::Save:
      EXPECT_EQ(r->SaveRepository(nullptr), S_OK);
      break;
    case Op::ResetOne:
      EXPECT_EQ(r->ResetToAdminValues(const_cast<char **>(names), 1), S_OK);
      break;
    case Op::ResetAll:
      // A null list with count 0 resets every setting, not none.
      EXPECT_EQ(r->ResetToAdminValues(nullptr, 0), S_OK);
      break;
    case Op::Reopen:
      // The old reference is released before the store is configured afresh, as a process that
      // ends would leave none behind.
      repository.reset();
      ASSERT_EQ(KELSettingStore::Configure(User().string(), References(1)), S_OK);
      repository = std::make_unique<Held<KELSysSettingRepository>>(KELSysSettingRepository::GetRepository("Life", 0));
      break;
    }
    // Reads through the holder and not through r, because after Reopen r still points to the
    // repository that was released.
    EXPECT_EQ(ReadText(repository->get(), "S"), step.expected);
  }
}

TEST_F(KELSettingRepositoryTest, TheOlderKindResetsLikeTheNewer) {
  auto older = OpenOlder("Older");
  int one = 1, two = 2, read = 0;
  older->WriteSetting("A", &one, 1, 0);
  older->WriteSetting("B", &two, 1, 0);
  char *names[] = {const_cast<char *>("A")};
  older->ResetToAdminValues(names, 1);
  // There are no reference folders here, so a reset setting has no value to fall back to and the
  // read returns 0.
  EXPECT_EQ(older->ReadSetting("A", &read, 1), 0);
  EXPECT_EQ(older->ReadSetting("B", &read, 1), 1);
  older->ResetToAdminValues();
  EXPECT_EQ(older->ReadSetting("B", &read, 1), 0);
  // The 2 came from the successful read of "B" above; the failed read after it left the variable
  // alone.
  EXPECT_EQ(read, 2);
}

TEST_F(KELSettingRepositoryTest, EveryTypeAndCountReadsBackAfterASave) {
  {
    auto r = OpenOlder("Types");
    int i3[3] = {255, 128, -1};
    short s4[4] = {1, -2, 3, -4};
    unsigned u1 = 4294967295u;
    // Negative zero, the smallest denormal and a value close to the float maximum are the ones a
    // careless trip through decimal text would change.
    float f4[4] = {0.1f, -0.0f, 1e-45f, 3.4e38f};
    double d3[3] = {0.1, -1e-308, 1e308};
    KELString text("8-bit");
    KELUnicodeString unicode("Größe ∑");
    EXPECT_EQ(r->WriteSetting("I", i3, 3, 0), S_OK);
    EXPECT_EQ(r->WriteSetting("S", s4, 4, 0), S_OK);
    EXPECT_EQ(r->WriteSetting("U", &u1, 1, 0), S_OK);
    EXPECT_EQ(r->WriteSetting("F", f4, 4, 0), S_OK);
    EXPECT_EQ(r->WriteSetting("D", d3, 3, 0), S_OK);
    EXPECT_EQ(r->WriteSetting("T", &text, 0), S_OK);
    EXPECT_EQ(r->WriteSetting("W", &unicode, 0), S_OK);
    EXPECT_EQ(r->SaveRepository(nullptr), S_OK);
  }
  // The inner scope has released its repository, and configuring again drops working values, so
  // the reads below depend on the saved file.
  ASSERT_EQ(KELSettingStore::Configure(User().string(), {}), S_OK);
  auto r = OpenOlder("Types");
  int i3[3] = {};
  short s4[4] = {};
  unsigned u1 = 0;
  float f4[4] = {};
  double d3[3] = {};
  KELString text;
  KELUnicodeString unicode;
  EXPECT_EQ(r->ReadSetting("I", i3, 3), 3);
  EXPECT_EQ(r->ReadSetting("S", s4, 4), 4);
  EXPECT_EQ(r->ReadSetting("U", &u1, 1), 1);
  EXPECT_EQ(r->ReadSetting("F", f4, 4), 4);
  EXPECT_EQ(r->ReadSetting("D", d3, 3), 3);
  EXPECT_EQ(r->ReadSetting("T", &text), 1);
  EXPECT_EQ(r->ReadSetting("W", &unicode), 1);
  EXPECT_EQ(i3[2], -1);
  EXPECT_EQ(s4[3], -4);
  EXPECT_EQ(u1, 4294967295u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(f4[0]), std::bit_cast<std::uint32_t>(0.1f));
  // Negative zero compares equal to zero, so only the bit pattern proves that the sign survived.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(f4[1]), 0x80000000u);
  EXPECT_EQ(f4[2], 1e-45f);
  EXPECT_EQ(d3[0], 0.1);
  EXPECT_EQ(text, KELString("8-bit"));
  EXPECT_EQ(unicode, KELUnicodeString("Größe ∑"));
  // A read of another count, kind, or of a setting never written keeps the default.
  int keep = 9;
  EXPECT_EQ(r->ReadSetting("I", &keep, 1), 0);
  EXPECT_EQ(r->ReadSetting("T", &keep, 1), 0);
  EXPECT_EQ(r->ReadSetting("Missing", &keep, 1), 0);
  EXPECT_EQ(r->ReadSetting("I", &text), 0);
  EXPECT_EQ(keep, 9);
  EXPECT_EQ(text, KELString("8-bit"));
  // A read of another numeric type converts when the value fits.
  double wide = 0;
  EXPECT_EQ(r->ReadSetting("U", &wide, 1), 1);
  EXPECT_EQ(wide, 4294967295.0);
  // 4294967295 is above the int maximum of 2147483647, so the read fails, whereas a double holds
  // it exactly.
  EXPECT_EQ(r->ReadSetting("U", &keep, 1), 0);
}

TEST_F(KELSettingRepositoryTest, BadArgumentsAreRefused) {
  auto r = OpenSys("Args");
  // Really holds 65 elements, so the call with count 65 passes a valid array and is refused for
  // its count.
  int values[65] = {};
  EXPECT_EQ(r->WriteAttr("A", static_cast<int *>(nullptr), 1), E_POINTER);
  EXPECT_EQ(r->WriteAttr("A", values, 0), E_INVALIDARG);
  EXPECT_EQ(r->WriteAttr("A", values, 65), E_INVALIDARG);
  EXPECT_EQ(r->WriteAttr("", values, 1), E_INVALIDARG);
  EXPECT_EQ(r->WriteAttr("\xff", values, 1), E_INVALIDARG);
  // None of the refused writes may leave a value behind under "A".
  EXPECT_EQ(r->ReadAttr("A", values, 1), 0);
  EXPECT_EQ(r->GetInfo("A", nullptr, 0), E_POINTER);
  EXPECT_EQ(r->SaveRepository("elsewhere"), E_INVALIDARG);
  KELSettingInfo empty;
  char lock = 0;
  // Starts as a non-null address that is never dereferenced, so the null check at the end shows
  // that the failing call cleared the pointer.
  KELString *origin = reinterpret_cast<KELString *>(1);
  EXPECT_EQ(empty.GetLock(lock), E_FAIL);
  EXPECT_EQ(empty.Lock(), E_FAIL);
  EXPECT_EQ(empty.GetOrigineValue(origin), E_FAIL);
  EXPECT_EQ(origin, nullptr);
}

TEST_F(KELSettingRepositoryTest, UserFilesAreTheOwnersOnlyAndFoldersToo) {
  // The test creates neither folder itself, so the whole chain has to be made on the way to the
  // saved file.
  std::filesystem::path nested = User() / "deeper" / "still";
  ASSERT_EQ(KELSettingStore::Configure(nested.string(), {}), S_OK);
  auto r = OpenSys("Private");
  int one = 1;
  r->WriteAttr("A", &one, 1);
  ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
  struct stat info;
  ASSERT_EQ(::stat((nested / "Private.json").c_str(), &info), 0);
  // The mask removes the file type bits, leaving 0600: read and write for the owner, nothing for
  // group and others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  for (const auto &folder : {User(), User() / "deeper", nested}) {
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_TRUE(FilesStartingWith(nested, "Private.json.tmp").empty());
}

TEST_F(KELSettingRepositoryTest, AFileNamedInAnotherCaseIsTheRepositorysFile) {
  WriteLayer(User(), "mixedCASE", {{"S", TextEntry("found")}});
  auto r = OpenSys("MixedCase");
  EXPECT_EQ(ReadText(r.get(), "S"), "found");
  KELString v("saved");
  r->WriteAttr("S", &v);
  ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
  // The save must go to the file already found; a second one differing only in case would make the
  // lookup ambiguous.
  EXPECT_FALSE(std::filesystem::exists(User() / "MixedCase.json"));
  EXPECT_NE(FileBytes(User() / "mixedCASE.json")->find("saved"), std::string::npos);
}

TEST_F(KELSettingRepositoryTest, ASaveMergesWhatAnotherProcessSavedMeanwhile) {
  auto r = OpenSys("Merged");
  KELString mine("mine"), old("old");
  // Both settings are saved first, so this repository has a known earlier state to compare the
  // changed file with.
  r->WriteAttr("Theirs", &old);
  r->WriteAttr("Gone", &old);
  ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
  // Another process changes "Theirs" and removes "Gone"; this one changes "Mine".
  WriteLayer(User(), "Merged", {{"Theirs", TextEntry("theirs")}});
  r->WriteAttr("Mine", &mine);
  // "Theirs" and "Gone" are unchanged here since the last save, so the file decides: one takes the
  // new text, the other stays removed. "Mine" changed only here and is added, which leaves two
  // entries.
  ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
  auto onDisk = KELParseSettingFile(*FileBytes(User() / "Merged.json"));
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->size(), 2u);
  EXPECT_EQ(onDisk->at("Theirs"), TextEntry("theirs"));
  EXPECT_EQ(onDisk->at("Mine"), TextEntry("mine"));
  // The working values are the merged ones.
  EXPECT_EQ(ReadText(r.get(), "Theirs"), "theirs");
  EXPECT_EQ(ReadText(r.get(), "Gone"), std::nullopt);
}

TEST_F(KELSettingRepositoryTest, TheEnvironmentConfiguresTheStoreWhenAskedAndConfigureOverridesIt) {
  std::string user = (Root().Path() / "env-user").string();
  ::setenv("KELUserSettingPath", user.c_str(), 1);
  ::setenv("KELReferenceSettingPath", (Reference(1).string() + ";;" + Reference(2).string() + "/").c_str(), 1);
  ::setenv("KELAdminSettingPath", Reference(2).c_str(), 1);
  // Has to follow each change of the variables, so that values kept from earlier reads are not
  // used again.
  KELEnvironment::ForgetKeptValues();
  ASSERT_EQ(KELSettingStore::ConfigureFromEnvironment(), S_OK);
  KELSettingStoreConfiguration configuration = KELSettingStore::GetConfiguration();
  EXPECT_EQ(configuration.userFolder, user);
  // "ref1;;ref2/" gives two folders: the empty part is skipped and the trailing slash dropped.
  EXPECT_EQ(configuration.referenceFolders, References(2));
  // Levels count from zero, so the second reference folder is 1; -1 below stands for user mode.
  EXPECT_EQ(configuration.administeredLevel, 1);

  ::setenv("KELAdminSettingPath", (Root().Path() / "elsewhere").c_str(), 1);
  KELEnvironment::ForgetKeptValues();
  testing::internal::CaptureStderr();
  KELSettingStore::ConfigureFromEnvironment();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("user mode"), std::string::npos);
  EXPECT_EQ(KELSettingStore::GetConfiguration().administeredLevel, -1);
  // An administered folder outside the reference list is an error when passed directly, while the
  // environment route above falls back to user mode with a message.
  EXPECT_EQ(KELSettingStore::Configure(User().string(), References(1), Reference(3).string()), E_INVALIDARG);

  ::unsetenv("KELUserSettingPath");
  ::unsetenv("KELReferenceSettingPath");
  ::unsetenv("KELAdminSettingPath");
  KELEnvironment::ForgetKeptValues();
  ASSERT_EQ(KELSettingStore::Configure(User().string(), {}), S_OK);
  EXPECT_EQ(KELSettingStore::GetConfiguration().userFolder, User().string());
}

TEST_F(KELSettingRepositoryTest, TheDefaultUserFolderIsUnderTheUsersConfigurationFolder) {
  const char *savedXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  std::string xdg = savedXdg ? savedXdg : "";
  ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(KELSettingStore::DefaultUserFolder(), "/somewhere/config/KELSettings");
  ::unsetenv("XDG_CONFIG_HOME");
  const char *home = std::getenv("HOME");
  if (home && home[0] == '/') {
    EXPECT_EQ(KELSettingStore::DefaultUserFolder(), std::string(home) + "/.config/KELSettings");
  }
  // If the variable was not set at the start, the unsetenv above has already restored that state.
  if (savedXdg)
    ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
}

} // namespace
