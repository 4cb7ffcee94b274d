//===- KELSettingFailureTest.cpp - What the store tells of its failures ---===//
#include "KELSettingsTestSupport.h"

#include <sys/stat.h>

#include <cstring>
#include <functional>

using namespace kelsettingstest;

namespace {

using What = KELSettingFailure::What;
using Cause = KELSettingFailure::Cause;

// Makes files and file calls fail under the setting store and checks what it reports. A failed
// save leaves a failure to be taken once, while a damaged or unreadable file leaves a notice and
// the call goes on. Both kinds carry the step, the file concerned and the English log line.
// Notices, sinks and the file layer belong to KELSettingStore itself and not to a repository, so
// tests take out what they put in, and TearDown drops leftover notices before the base class
// cleans up.
class KELSettingFailureTest : public SettingsTest {
protected:
  void TearDown() override {
    KELSettingStore::TakeFileNotices();
    SettingsTest::TearDown();
  }

  /// Saves a repository holding one typed setting; gives its status and what
  /// the store printed.
  static HRESULT SaveTyped(KELSysSettingRepository *r, std::string &printed) {
    KELString typed("typed");
    r->WriteAttr("S", &typed);
    // The capture surrounds the save alone, so the text returned holds nothing printed while the
    // repository was opened or written to.
    testing::internal::CaptureStderr();
    HRESULT status = r->SaveRepository(nullptr);
    printed = testing::internal::GetCapturedStderr();
    return status;
  }
};

// Each way a save fails gives the step as a message key, the file or folder
// it failed on, and the system's cause as a key with its own text; the log
// line printed is the English one, and the same line is kept beside the keys.
TEST_F(KELSettingFailureTest, AFailedSaveTellsItsStepAndCauseByKey) {
  struct Case {
    const char *name;
    // Sets the fault on a layer that is already in place.
    std::function<void(FaultFileLayer &)> arm;
    // Leaves the user folder uncreated, so that the save has to make it and fails at that step.
    bool folderMissing;
    What what;
    Cause cause;
    std::string subject; // relative to the user folder
    // Null where the wording is not checked.
    const char *systemText;
  };
  // Different errors can share a cause: a full disk and an exceeded quota are both NoSpace. EROFS
  // and EACCES stay apart as ReadOnly and AccessDenied. On a read-only folder the save already
  // fails at its lock file, before any temporary file is named. An empty subject stands for the
  // user folder itself.
  const Case cases[] = {
      {"full disk while writing", [](FaultFileLayer &f) { f.Arm(FaultCall::Write, 1, true, ENOSPC); }, false,
       What::WriteTemporary, Cause::NoSpace, "Typed.json.tmp", "No space left on device"},
      {"quota while flushing", [](FaultFileLayer &f) { f.Arm(FaultCall::Flush, 1, true, EDQUOT); }, false,
       What::FlushTemporary, Cause::NoSpace, "Typed.json.tmp", nullptr},
      {"input/output error while flushing", [](FaultFileLayer &f) { f.Arm(FaultCall::Flush, 1, true, EIO); }, false,
       What::FlushTemporary, Cause::Other, "Typed.json.tmp", "Input/output error"},
      {"rename refused", [](FaultFileLayer &f) { f.Arm(FaultCall::Rename, 1, true, EACCES); }, false, What::Rename,
       Cause::AccessDenied, "Typed.json.tmp", "Permission denied"},
      {"folder not synced", [](FaultFileLayer &f) { f.Arm(FaultCall::SyncFolder, 1, true, EIO); }, false,
       What::SyncFolder, Cause::Other, "", "Input/output error"},
      {"read-only file system", [](FaultFileLayer &f) { f.readOnlyError = EROFS; }, false, What::Lock, Cause::ReadOnly,
       "Typed.json.lock", "Read-only file system"},
      {"read-only folder", [](FaultFileLayer &f) { f.readOnlyError = EACCES; }, false, What::Lock, Cause::AccessDenied,
       "Typed.json.lock", "Permission denied"},
      {"missing folder on a read-only disk", [](FaultFileLayer &f) { f.readOnlyError = EROFS; }, true,
       What::CreateFolder, Cause::ReadOnly, "", "Read-only file system"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case keeps files of one case out of the next. The name "input/output error
    // while flushing" contains a slash and so makes two nested folders, which create_directories
    // allows.
    std::filesystem::path folder = User() / (c.folderMissing ? "missing" : c.name);
    if (!c.folderMissing)
      std::filesystem::create_directories(folder);
    ASSERT_EQ(KELSettingStore::Configure(folder.string(), {}), S_OK);
    auto faults = std::make_shared<FaultFileLayer>();
    // The layer goes in once the folder is made and the store configured, and is armed before the
    // repository opens. Opening therefore has to get past the fault, and the save has to meet it.
    KELSettingStore::SetFileLayer(faults);
    c.arm(*faults);
    auto r = OpenSys("Typed");
    std::string printed;
    EXPECT_LT(SaveTyped(r.get(), printed), 0);
    std::optional<KELSettingFailure> failure = KELSettingStore::TakeLastSaveFailure();
    // Stops here when there is no failure, since the checks below read through it.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->what, c.what);
    EXPECT_EQ(failure->cause, c.cause);
    EXPECT_TRUE(failure->IsSaveFailure());
    EXPECT_EQ(failure->repository, "Typed");
    EXPECT_EQ(failure->file, (folder / "Typed.json").string());
    // Joining a folder with an empty path would add a trailing separator and spoil the comparison,
    // so the empty subject is handled apart.
    EXPECT_EQ(failure->subject, (c.subject.empty() ? folder : folder / c.subject).string());
    if (c.systemText)
      EXPECT_EQ(failure->systemText, c.systemText);
    // The places are the subject, the cause in the caller's words, and the file a damaged one was
    // kept as. The last is empty here, as a failed save has kept none.
    EXPECT_EQ(failure->Parameters("the cause"), (std::vector<std::string>{failure->subject, "the cause", ""}));
    // The printed text is searched and not compared whole, so other output around the line does no
    // harm.
    EXPECT_NE(printed.find(failure->logLine), std::string::npos) << printed;
    EXPECT_NE(failure->logLine.find(failure->file), std::string::npos) << failure->logLine;
    EXPECT_NE(failure->logLine.find(failure->systemText), std::string::npos) << failure->logLine;
    EXPECT_FALSE(KELSettingStore::TakeLastSaveFailure()) << "taking it forgets it";
    EXPECT_EQ(ReadText(r.get(), "S"), "typed") << "the value typed stays";
    // Takes the faults out before the next case makes and configures its folder.
    KELSettingStore::SetFileLayer(nullptr);
  }
}

TEST_F(KELSettingFailureTest, ASaveThatSucceedsLeavesNoFailure) {
  auto faults = std::make_shared<FaultFileLayer>();
  // Armed with false, unlike the table above: the fault does not last, and the second save gets
  // through the same layer.
  faults->Arm(FaultCall::Write, 1, false, ENOSPC);
  KELSettingStore::SetFileLayer(faults);
  auto r = OpenSys("Again");
  std::string printed;
  // The failure is deliberately not taken here, so that the check at the end can tell whether the
  // success cleared it.
  ASSERT_LT(SaveTyped(r.get(), printed), 0);
  KELString other("other");
  r->WriteAttr("S", &other);
  EXPECT_EQ(r->SaveRepository(nullptr), S_OK);
  EXPECT_FALSE(KELSettingStore::TakeLastSaveFailure()) << "a later success forgets the earlier failure";
}

// Files found unreadable or damaged do not fail a call, but the user should
// hear of them: each gives one notice naming the file (and the file a damaged
// one is kept as), beside the English line of the log.
TEST_F(KELSettingFailureTest, UnreadableAndDamagedFilesGiveNotices) {
  std::filesystem::create_directories(User());
  std::filesystem::create_directories(Reference(1));
  // JSON that breaks off after a key: the file can be read but not parsed, which makes it damaged
  // and not unreadable.
  std::ofstream(User() / "Damaged.json", std::ios::binary) << "{ \"format\": ";
  std::ofstream(Reference(1) / "DamagedAbove.json", std::ios::binary) << "not json";
  // A folder and a FIFO under the names of setting files cannot be read as files. Reading the FIFO
  // would wait for a writer, so it has to be recognised by its kind.
  std::filesystem::create_directories(User() / "Folder.json");
  ASSERT_EQ(::mkfifo((User() / "Piped.json").c_str(), 0600), 0);
  ASSERT_EQ(KELSettingStore::Configure(User().string(), References(1)), S_OK);
  // Drops whatever came before, because the cases below count exactly one notice.
  KELSettingStore::TakeFileNotices();

  struct Case {
    const char *repository;
    std::filesystem::path file;
    What what;
    Cause cause;
  };
  // The same damage is reported as Damaged in the user folder and as DamagedLevel in a reference
  // folder. The cause matters for the two Unreadable rows alone.
  const Case cases[] = {
      {"Damaged", User() / "Damaged.json", What::Damaged, Cause::Other},
      {"DamagedAbove", Reference(1) / "DamagedAbove.json", What::DamagedLevel, Cause::Other},
      {"Folder", User() / "Folder.json", What::Unreadable, Cause::Folder},
      {"Piped", User() / "Piped.json", What::Unreadable, Cause::NotRegularFile},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.repository);
    testing::internal::CaptureStderr();
    auto r = OpenSys(c.repository);
    std::string printed = testing::internal::GetCapturedStderr();
    // The repository opens in spite of the bad file.
    ASSERT_TRUE(r.get());
    std::vector<KELSettingFailure> notices = KELSettingStore::TakeFileNotices();
    ASSERT_EQ(notices.size(), 1u) << printed;
    const KELSettingFailure &notice = notices[0];
    EXPECT_EQ(notice.what, c.what);
    EXPECT_FALSE(notice.IsSaveFailure());
    EXPECT_EQ(notice.repository, c.repository);
    EXPECT_EQ(notice.subject, c.file.string());
    if (c.what == What::Unreadable)
      EXPECT_EQ(notice.cause, c.cause);
    EXPECT_NE(printed.find(notice.logLine), std::string::npos) << printed;
    if (c.what == What::Damaged) {
      // The damaged file is kept under a new name whose ending is not fixed, so it is looked up by
      // its beginning.
      auto kept = FilesStartingWith(User(), "Damaged.json.corrupt-");
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(notice.kept, kept[0].string());
      EXPECT_EQ(notice.Parameters("why")[2], kept[0].string());
    }
  }
  EXPECT_TRUE(KELSettingStore::TakeFileNotices().empty()) << "taking them forgets them";
}

// A host takes the store's lines into its log and a window takes the notices
// as they come: nothing of either reaches standard error, nothing is kept
// for TakeFileNotices, and once both sinks are gone everything is as before.
TEST_F(KELSettingFailureTest, SinksTakeTheLinesAndTheNoticesInsteadOfStandardError) {
  std::filesystem::create_directories(User());
  std::ofstream(User() / "Damaged.json", std::ios::binary) << "{ \"format\": ";
  // A second damaged file for the part without sinks, as opening Damaged.json moves that one
  // aside.
  std::ofstream(User() / "Again.json", std::ios::binary) << "[";
  ASSERT_EQ(KELSettingStore::Configure(User().string(), References(0)), S_OK);
  std::vector<std::string> logged;
  std::vector<KELSettingFailure> told;
  // Both sinks hold references to local vectors, so they must be gone before this test returns.
  KELSettingStore::SetLogSink([&logged](const std::string &line) { logged.push_back(line); });
  KELSettingStore::SetNoticeSink([&told](const KELSettingFailure &notice) { told.push_back(notice); });
  testing::internal::CaptureStderr();
  auto damaged = OpenSys("Damaged");
  std::string printed = testing::internal::GetCapturedStderr();
  // Removed ahead of the first ASSERT after the call; an early return would otherwise leave the
  // store calling into destroyed vectors.
  KELSettingStore::SetLogSink(nullptr);
  KELSettingStore::SetNoticeSink(nullptr);
  ASSERT_TRUE(damaged.get());
  EXPECT_EQ(printed, "");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].what, What::Damaged);
  EXPECT_EQ(told[0].subject, (User() / "Damaged.json").string());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], told[0].logLine);
  // rfind with position 0 gives 0 exactly when the line starts with the prefix.
  EXPECT_EQ(logged[0].rfind("KELSettings: ", 0), 0u) << logged[0];
  EXPECT_TRUE(KELSettingStore::TakeFileNotices().empty());

  testing::internal::CaptureStderr();
  auto again = OpenSys("Again");
  printed = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(again.get());
  EXPECT_EQ(KELSettingStore::TakeFileNotices().size(), 1u) << "without a sink a notice is kept";
  EXPECT_NE(printed.find("KELSettings: "), std::string::npos) << "without a sink the line goes to standard error";
  // Still the one line from before: a removed sink is not called again.
  EXPECT_EQ(logged.size(), 1u);
}

// A file damaged after the repository opened is kept aside by the next save,
// which succeeds: a notice, not a failure.
TEST_F(KELSettingFailureTest, AFileDamagedWhileOpenGivesANoticeAtSave) {
  auto r = OpenSys("Later");
  std::string printed;
  ASSERT_EQ(SaveTyped(r.get(), printed), S_OK);
  // Overwrites the file behind the open repository, which still holds its own values.
  std::ofstream(User() / "Later.json", std::ios::binary | std::ios::trunc) << "[";
  // Leaves the save below as the sole source of the notice counted at the end.
  KELSettingStore::TakeFileNotices();
  KELString changed("changed");
  // Gives the save a new value to write over the damaged file.
  r->WriteAttr("S", &changed);
  testing::internal::CaptureStderr();
  EXPECT_EQ(r->SaveRepository(nullptr), S_OK);
  printed = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(KELSettingStore::TakeLastSaveFailure());
  std::vector<KELSettingFailure> notices = KELSettingStore::TakeFileNotices();
  ASSERT_EQ(notices.size(), 1u) << printed;
  EXPECT_EQ(notices[0].what, What::Damaged);
  EXPECT_EQ(notices[0].subject, (User() / "Later.json").string());
}

// A caller that never takes the notices holds a bounded number, the latest.
TEST_F(KELSettingFailureTest, NoticesAreBounded) {
  std::filesystem::create_directories(User());
  // Keeps the lines of 70 damaged files out of the test's own output.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 70; ++i) {
    std::string name = "Broken" + std::to_string(i);
    std::ofstream(User() / (name + ".json"), std::ios::binary) << "{";
    auto r = OpenSys(name);
  }
  testing::internal::GetCapturedStderr();
  std::vector<KELSettingFailure> notices = KELSettingStore::TakeFileNotices();
  // Of 70 notices the latest 64 are kept. The first six, Broken0 to Broken5, are dropped, so the
  // list starts at Broken6.
  ASSERT_EQ(notices.size(), 64u);
  EXPECT_EQ(notices.front().repository, "Broken6");
  EXPECT_EQ(notices.back().repository, "Broken69");
}

} // namespace
