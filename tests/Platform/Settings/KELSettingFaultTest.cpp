//===- KELSettingFaultTest.cpp - Failing file calls and corrupt files -----===//
#include "KELSettingsTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <random>
#include <set>

using namespace kelsettingstest;

namespace {

class KELSettingFaultTest : public SettingsTest {
protected:
  static constexpr int Settings = 120;

  /// Saves generation `g` of every setting of "Faulty" (texts long enough that
  /// one save takes several write calls).
  void WriteGeneration(KELSysSettingRepository *r, int g) {
    for (int s = 0; s < Settings; ++s) {
      KELString text("generation " + std::to_string(g) + " of setting " + std::to_string(s) + " " +
                     std::string(1500, 'x'));
      r->WriteAttr("S" + std::to_string(s), &text);
    }
  }
  static bool HoldsGeneration(KELSysSettingRepository *r, int g) {
    for (int s : {0, Settings / 2, Settings - 1}) {
      auto text = ReadText(r, ("S" + std::to_string(s)).c_str());
      if (!text || !text->starts_with("generation " + std::to_string(g) + " "))
        return false;
    }
    return true;
  }
  static bool FileHoldsGeneration(const std::string &bytes, int g) {
    auto layer = KELParseSettingFile(bytes);
    if (!layer || layer->size() != static_cast<std::size_t>(Settings))
      return false;
    for (const auto &[name, entry] : *layer)
      if (!entry.value || !entry.value->Text().starts_with("generation " + std::to_string(g) + " "))
        return false;
    return true;
  }
};

// Each call kind fails at its k-th call, once or from then on, for every k
// until a save completes: the failed save answers a negative status, names the
// file and the cause on standard error, leaves the old file byte-identical
// (past the rename, the new complete file) and keeps the working values; a
// later save succeeds.
TEST_F(KELSettingFaultTest, AFailingCallFailsTheSaveAndLosesNothing) {
  struct Case {
    FaultCall call;
    int error;
  };
  const Case cases[] = {{FaultCall::Write, EIO},     {FaultCall::Write, ENOSPC}, {FaultCall::Flush, EIO},
                        {FaultCall::Flush, ENOSPC},  {FaultCall::Rename, EIO},   {FaultCall::Rename, EACCES},
                        {FaultCall::SyncFolder, EIO}};
  auto faults = std::make_shared<FaultFileLayer>();
  KELSettingStore::SetFileLayer(faults);
  auto r = OpenSys("Faulty");
  int generation = 0;
  WriteGeneration(r.get(), generation);
  ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
  std::filesystem::path file = User() / "Faulty.json";
  int failures = 0;
  for (const Case &c : cases) {
    for (bool persistent : {false, true}) {
      for (int k = 1;; ++k) {
        SCOPED_TRACE(std::string(FaultCallName(c.call)) + " " + std::strerror(c.error) +
                     (persistent ? " persistent" : " transient") + " k=" + std::to_string(k));
        ASSERT_LT(k, 100);
        std::string before = *FileBytes(file);
        WriteGeneration(r.get(), ++generation);
        faults->Arm(c.call, k, persistent, c.error);
        testing::internal::CaptureStderr();
        HRESULT status = r->SaveRepository(nullptr);
        std::string report = testing::internal::GetCapturedStderr();
        if (!faults->Fired()) {
          // Fewer than k calls of this kind: the save completed.
          EXPECT_EQ(status, S_OK);
          EXPECT_TRUE(FileHoldsGeneration(*FileBytes(file), generation));
          faults->Disarm();
          break;
        }
        ++failures;
        EXPECT_LT(status, 0);
        EXPECT_NE(report.find(file.string()), std::string::npos) << report;
        EXPECT_NE(report.find(std::strerror(c.error)), std::string::npos) << report;
        if (c.call == FaultCall::SyncFolder) {
          EXPECT_TRUE(FileHoldsGeneration(*FileBytes(file), generation)); // renamed: the new complete file
        } else {
          EXPECT_EQ(*FileBytes(file), before);
        }
        EXPECT_TRUE(FilesStartingWith(User(), "Faulty.json.tmp").empty());
        EXPECT_TRUE(HoldsGeneration(r.get(), generation)); // nothing typed is lost
        // Transient: the next save gets past the fault. Persistent: it fails
        // again until the fault goes.
        testing::internal::CaptureStderr();
        HRESULT again = r->SaveRepository(nullptr);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(SUCCEEDED(again), !persistent);
        faults->Disarm();
        if (persistent) {
          EXPECT_EQ(r->SaveRepository(nullptr), S_OK);
        }
        EXPECT_TRUE(FileHoldsGeneration(*FileBytes(file), generation));
      }
    }
  }
  EXPECT_GT(failures, 20);
}

TEST_F(KELSettingFaultTest, ShortWritesStillSaveTheWholeFile) {
  auto faults = std::make_shared<FaultFileLayer>();
  faults->shortWrite = 4093;
  KELSettingStore::SetFileLayer(faults);
  auto r = OpenSys("Faulty");
  WriteGeneration(r.get(), 3);
  ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
  EXPECT_TRUE(FileHoldsGeneration(*FileBytes(User() / "Faulty.json"), 3));
}

// A folder that refuses every change (read-only). The tests run as root, for
// whom chmod 0500 does not stop a write: the file layer answers EROFS or
// EACCES instead; a non-root run also tries the real chmod.
TEST_F(KELSettingFaultTest, AReadOnlyFolderFailsTheSaveAndKeepsTheValues) {
  for (int error : {EROFS, EACCES}) {
    SCOPED_TRACE(std::strerror(error));
    auto faults = std::make_shared<FaultFileLayer>();
    KELSettingStore::SetFileLayer(faults);
    auto r = OpenSys("ReadOnly");
    KELString old("old"), typed("typed");
    r->WriteAttr("S", &old);
    ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
    std::string before = *FileBytes(User() / "ReadOnly.json");
    faults->readOnlyError = error;
    r->WriteAttr("S", &typed);
    testing::internal::CaptureStderr();
    EXPECT_EQ(r->SaveRepository(nullptr), E_ACCESSDENIED);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find((User() / "ReadOnly.json").string()), std::string::npos) << report;
    EXPECT_NE(report.find(std::strerror(error)), std::string::npos) << report;
    EXPECT_EQ(*FileBytes(User() / "ReadOnly.json"), before);
    EXPECT_EQ(ReadText(r.get(), "S"), "typed");
    faults->readOnlyError = 0;
    EXPECT_EQ(r->SaveRepository(nullptr), S_OK);
    EXPECT_NE(FileBytes(User() / "ReadOnly.json")->find("typed"), std::string::npos);
  }
  // A folder that does not exist and cannot be made.
  auto faults = std::make_shared<FaultFileLayer>();
  faults->readOnlyError = EROFS;
  KELSettingStore::SetFileLayer(faults);
  ASSERT_EQ(KELSettingStore::Configure((User() / "missing").string(), {}), S_OK);
  auto r = OpenSys("Nowhere");
  KELString typed("typed");
  r->WriteAttr("S", &typed);
  testing::internal::CaptureStderr();
  EXPECT_LT(r->SaveRepository(nullptr), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot create the folder"), std::string::npos);
  EXPECT_EQ(ReadText(r.get(), "S"), "typed");
}

TEST_F(KELSettingFaultTest, AReadOnlyFolderByPermissionsWhenNotRoot) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root ignores a folder's permissions; the file layer simulates it in the test above";
  auto r = OpenSys("ReadOnly");
  KELString typed("typed");
  r->WriteAttr("S", &typed);
  ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
  std::string before = *FileBytes(User() / "ReadOnly.json");
  ::chmod(User().c_str(), 0500);
  KELString again("again");
  r->WriteAttr("S", &again);
  testing::internal::CaptureStderr();
  EXPECT_LT(r->SaveRepository(nullptr), 0);
  testing::internal::GetCapturedStderr();
  ::chmod(User().c_str(), 0700);
  EXPECT_EQ(*FileBytes(User() / "ReadOnly.json"), before);
  EXPECT_EQ(ReadText(r.get(), "S"), "again");
}

// Corrupt files: truncated, bit-flipped, empty, not the format. Opening never
// crashes; a file that does not parse is reported with its position, kept
// under a new name (never over an earlier kept file) and the repository starts
// empty; a later save writes a good file.
TEST_F(KELSettingFaultTest, ACorruptFileIsKeptAsideAndTheRepositoryStartsEmpty) {
  KELSettingLayer good;
  for (int s = 0; s < 20; ++s) {
    double d = s * 0.1;
    good["S" + std::to_string(s)] = {KELSettingValue::Make(&d, 1), s % 3 == 0};
  }
  good["Text"] = TextEntry("some text");
  std::string bytes = KELSerializeSettingFile(good);
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"not the format", "{\"hello\": \"world\"}"},
      {"an array", "[1, 2, 3]"},
      {"binary", std::string("\x7f"
                             "ELF\x02\x01\x01\x00",
                             8)},
      {"XML", "<settings><S0>1</S0></settings>"},
  };
  for (std::size_t cut : {std::size_t(1), bytes.size() / 3, bytes.size() / 2, bytes.size() - 3})
    cases.emplace_back("truncated at " + std::to_string(cut), bytes.substr(0, cut));
  std::mt19937 random(99);
  for (int i = 0; i < 60; ++i) {
    std::string flipped = bytes;
    flipped[random() % flipped.size()] ^= static_cast<char>(1 << (random() % 8));
    cases.emplace_back("bit flip " + std::to_string(i), flipped);
  }
  std::filesystem::create_directories(User());
  int keptCount = 0;
  std::set<std::string> keptNames;
  std::map<std::filesystem::path, std::string> keptContent;
  for (const auto &[what, content] : cases) {
    SCOPED_TRACE(what);
    std::ofstream(User() / "Corrupt.json", std::ios::binary | std::ios::trunc) << content;
    ASSERT_EQ(KELSettingStore::Configure(User().string(), {}), S_OK);
    bool parses = KELParseSettingFile(content).has_value();
    testing::internal::CaptureStderr();
    auto r = OpenSys("Corrupt");
    std::string report = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(r.get());
    auto kept = FilesStartingWith(User(), "Corrupt.json.corrupt-");
    if (parses) {
      EXPECT_EQ(kept.size(), static_cast<std::size_t>(keptCount));
      EXPECT_TRUE(report.empty()) << report;
      continue;
    }
    ++keptCount;
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(keptCount)); // one more, none replaced
    std::filesystem::path newest;
    for (const auto &path : kept)
      if (!keptNames.contains(path.string()))
        newest = path;
    ASSERT_FALSE(newest.empty());
    keptNames.insert(newest.string());
    keptContent[newest] = content;
    EXPECT_EQ(*FileBytes(newest), content);
    EXPECT_NE(report.find((User() / "Corrupt.json").string()), std::string::npos) << report;
    EXPECT_TRUE(report.find("line ") != std::string::npos || report.find("at /") != std::string::npos) << report;
    EXPECT_FALSE(std::filesystem::exists(User() / "Corrupt.json"));
    EXPECT_EQ(ReadText(r.get(), "Text"), std::nullopt); // defaults show
    KELString fresh("fresh");
    r->WriteAttr("Text", &fresh);
    ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
    auto saved = KELParseSettingFile(*FileBytes(User() / "Corrupt.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 1u);
  }
  // Every earlier kept file still holds what it held.
  EXPECT_EQ(FilesStartingWith(User(), "Corrupt.json.corrupt-").size(), static_cast<std::size_t>(keptCount));
  for (const auto &[path, content] : keptContent)
    EXPECT_EQ(FileBytes(path), content) << path;
  EXPECT_GT(keptCount, 20);
}

TEST_F(KELSettingFaultTest, AFileCorruptedWhileOpenIsKeptAsideAtSave) {
  auto r = OpenSys("Later");
  KELString one("one");
  r->WriteAttr("A", &one);
  ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
  std::ofstream(User() / "Later.json", std::ios::binary | std::ios::trunc) << "{\"format\": ";
  KELString two("two");
  r->WriteAttr("B", &two);
  testing::internal::CaptureStderr();
  EXPECT_EQ(r->SaveRepository(nullptr), S_OK);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("does not parse"), std::string::npos);
  auto kept = FilesStartingWith(User(), "Later.json.corrupt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(*FileBytes(kept[0]), "{\"format\": ");
  EXPECT_EQ(ReadText(r.get(), "B"), "two");
}

TEST_F(KELSettingFaultTest, ACorruptReferenceFileIsReportedAndIgnored) {
  WriteLayer(Reference(2), "Ref", {{"S", TextEntry("ref2")}});
  std::filesystem::create_directories(Reference(1));
  std::ofstream(Reference(1) / "Ref.json", std::ios::binary) << "{ not json";
  ASSERT_EQ(KELSettingStore::Configure(User().string(), References(2)), S_OK);
  testing::internal::CaptureStderr();
  auto r = OpenSys("Ref");
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find((Reference(1) / "Ref.json").string()), std::string::npos) << report;
  EXPECT_EQ(ReadText(r.get(), "S"), "ref2");
  EXPECT_TRUE(std::filesystem::exists(Reference(1) / "Ref.json")); // an administrator's file is left alone
}

} // namespace

// A FIFO (or any file that is not a regular one) named as a settings file, in
// the user's folder or in an administrator level, is refused at once with a
// message naming it: opening never waits for a writer that never comes.
TEST_F(KELSettingFaultTest, AFifoNamedAsASettingsFileIsRefusedWithoutWaiting) {
  for (bool inReference : {false, true}) {
    SCOPED_TRACE(inReference ? "administrator level" : "user folder");
    std::filesystem::path folder = inReference ? Reference(1) : User();
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(User());
    const std::string name = inReference ? "PipedAbove" : "PipedHere";
    std::filesystem::path fifo = folder / (name + ".json");
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(KELSettingStore::Configure(User().string(), inReference ? References(1) : std::vector<std::string>{}),
              S_OK);
    testing::internal::CaptureStderr();
    auto opening = std::async(std::launch::async, [this, name] { return OpenSys(name).get() != nullptr; });
    bool finished = opening.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!finished) {
      // Lets the blocked open go, so the test can end.
      int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      opening.wait();
      ::close(writer);
    }
    std::string report = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(finished) << "opening waited on the FIFO";
    EXPECT_TRUE(opening.get()) << "the repository opens, taken as empty";
    EXPECT_NE(report.find(fifo.string()), std::string::npos) << report;
    EXPECT_NE(report.find("not a regular file"), std::string::npos) << report;
    std::filesystem::remove(fifo);
  }
}
