//===- KELSettingProcessTest.cpp - Crashes and concurrent processes -------===//
#include "KELSettingsTestSupport.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

using namespace kelsettingstest;

namespace {

class KELSettingProcessTest : public SettingsTest {};

constexpr int CrashSettings = 60;

/// How many SIGKILL rounds: KEL_CRASH_SOAK_ROUNDS (scripts/crash-soak), else 200.
int CrashRounds() {
  const char *text = std::getenv("KEL_CRASH_SOAK_ROUNDS");
  int rounds = text ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 200;
}

/// The generation a repository file holds when it is complete and
/// consistent (every setting and the payload of one generation), or -1.
int GenerationOf(const std::string &bytes) {
  auto layer = KELParseSettingFile(bytes);
  if (!layer || layer->size() != CrashSettings + 2)
    return -1;
  int generation = -1;
  if (!layer->at("Generation").value || !layer->at("Generation").value->ConvertTo(&generation, 1))
    return -1;
  for (int s = 0; s < CrashSettings; ++s) {
    int value = -2;
    const auto &entry = layer->at("S" + std::to_string(s));
    if (!entry.value || !entry.value->ConvertTo(&value, 1) || value != generation)
      return -1;
  }
  std::string payload;
  if (!layer->at("Payload").value || !layer->at("Payload").value->GetText(payload) ||
      payload != std::string(4000 + generation % 1000, static_cast<char>('a' + generation % 26)))
    return -1;
  return generation;
}

/// Where a crash round's child stops, in its second save, to be killed there:
/// nowhere (a random instant), half-way through writing the new file, after
/// syncing it, or after renaming it over the old one.
enum class Pause { None, MidWrite, AfterFlush, AfterRename };

/// A file layer that, in the second save, tells the parent through `ready`
/// that it reached its pause and waits there to be killed.
class PausingLayer : public KELSettingFileLayer {
public:
  PausingLayer(Pause pause, int ready) : _pause(pause), _ready(ready) {}
  ssize_t Write(int fd, const void *data, std::size_t size) override {
    if (_pause == Pause::MidWrite && _saves == 1 && size > 1) {
      KELSettingFileLayer::Write(fd, data, size / 2);
      Stop();
    }
    return KELSettingFileLayer::Write(fd, data, size);
  }
  int Flush(int fd) override {
    int result = KELSettingFileLayer::Flush(fd);
    if (_pause == Pause::AfterFlush && _saves == 1)
      Stop();
    return result;
  }
  int Rename(const char *from, const char *to) override {
    int result = KELSettingFileLayer::Rename(from, to);
    if (_pause == Pause::AfterRename && _saves == 1)
      Stop();
    ++_saves;
    return result;
  }

private:
  [[noreturn]] void Stop() {
    if (::write(_ready, "p", 1) != 1)
      ::_exit(4);
    ::sleep(30);
    ::_exit(5);
  }
  Pause _pause;
  int _ready;
  int _saves = 0;
};

/// The child of a crash round: saves new generations in a loop, telling the
/// parent through `ready` the generation of its first save, until it is killed.
[[noreturn]] void SaveForever(const std::string &user, int ready, Pause pause) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (pause != Pause::None)
    KELSettingStore::SetFileLayer(std::make_shared<PausingLayer>(pause, ready));
  KELSettingStore::Configure(user, {});
  KELSysSettingRepository *r = KELSysSettingRepository::GetRepository("Crash", 0);
  int generation = 0;
  r->ReadAttr("Generation", &generation, 1);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (bool told = false; std::chrono::steady_clock::now() < deadline;) {
    ++generation;
    for (int s = 0; s < CrashSettings; ++s)
      r->WriteAttr("S" + std::to_string(s), &generation, 1);
    r->WriteAttr("Generation", &generation, 1);
    KELString payload(std::string(4000 + generation % 1000, static_cast<char>('a' + generation % 26)));
    r->WriteAttr("Payload", &payload);
    if (FAILED(r->SaveRepository(nullptr)))
      ::_exit(3);
    if (!told) {
      told = ::write(ready, &generation, sizeof generation) == sizeof generation;
      if (pause == Pause::None)
        ::close(ready);
    }
  }
  ::_exit(0);
}

// A process saving a repository in a loop is killed with SIGKILL at random
// instants, and one round in ten at a chosen point of a save: every file left
// parses and holds one complete generation, never older than the one before
// the kill; before the rename it is the old one, after it the new one.
TEST_F(KELSettingProcessTest, AProcessKilledWhileSavingLeavesTheOldOrTheNewCompleteFile) {
  int rounds = CrashRounds();
  std::mt19937 random(2024);
  std::filesystem::create_directories(User());
  std::filesystem::path file = User() / "Crash.json";
  int last = -1, midSave = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Pause pause = round % 10 == 9 ? static_cast<Pause>(1 + round / 10 % 3) : Pause::None;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      SaveForever(User().string(), pipeEnds[1], pause);
    }
    ::close(pipeEnds[1]);
    // The generation of the child's first save: reading the file instead
    // would race with its second save, which may already have renamed.
    int before = -1;
    bool saved = ::read(pipeEnds[0], &before, sizeof before) == sizeof before;
    if (pause == Pause::None) {
      // Kill within the next saves, at a random instant of one.
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 25000));
    } else {
      char paused = 0;
      ASSERT_EQ(::read(pipeEnds[0], &paused, 1), 1);
      ASSERT_EQ(paused, 'p');
    }
    ::close(pipeEnds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(saved) << "the child ended before its first save, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // A temporary file left behind: the kill came in the middle of a save.
    midSave += std::filesystem::exists(User() / "Crash.json.tmp");
    auto bytes = FileBytes(file);
    ASSERT_TRUE(bytes);
    int generation = GenerationOf(*bytes);
    ASSERT_GE(generation, 1) << "an incomplete or inconsistent file:\n" << bytes->substr(0, 400);
    ASSERT_GE(generation, last);
    if (pause == Pause::MidWrite || pause == Pause::AfterFlush) {
      EXPECT_EQ(generation, before); // the old file, the new one half-made beside it
      EXPECT_TRUE(std::filesystem::exists(User() / "Crash.json.tmp"));
    } else if (pause == Pause::AfterRename) {
      EXPECT_EQ(generation, before + 1); // the new file
      EXPECT_FALSE(std::filesystem::exists(User() / "Crash.json.tmp"));
    }
    last = generation;
    ASSERT_TRUE(FilesStartingWith(User(), "Crash.json.corrupt-").empty());
  }
  // The store opens what the last kill left.
  ASSERT_EQ(KELSettingStore::Configure(User().string(), {}), S_OK);
  auto r = OpenSys("Crash");
  int generation = 0;
  EXPECT_EQ(r->ReadAttr("Generation", &generation, 1), 1);
  EXPECT_EQ(generation, last);
  std::printf("%d SIGKILL rounds (%d at a chosen point of a save), %d of them while the new file was being "
              "written, last generation %d\n",
              rounds, rounds / 10, midSave, last);
}

// Two processes save different settings of one repository at the same time,
// many rounds each: none is lost.
TEST_F(KELSettingProcessTest, TwoProcessesSavingDifferentSettingsLoseNone) {
  constexpr int Rounds = 60;
  std::vector<pid_t> children;
  for (const char *writer : {"A", "B"}) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      KELSettingStore::Configure(User().string(), {});
      KELSysSettingRepository *r = KELSysSettingRepository::GetRepository("Together", 0);
      for (int i = 0; i < Rounds; ++i) {
        r->WriteAttr(std::string(writer) + std::to_string(i), &i, 1);
        // A setting both write: the last save wins, but neither loses its own.
        KELString last(std::string(writer) + std::to_string(i));
        r->WriteAttr("Both", &last);
        if (FAILED(r->SaveRepository(nullptr)))
          ::_exit(3);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  auto layer = KELParseSettingFile(*FileBytes(User() / "Together.json"));
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->size(), 2u * Rounds + 1);
  for (const char *writer : {"A", "B"})
    for (int i = 0; i < Rounds; ++i) {
      int value = -1;
      auto found = layer->find(std::string(writer) + std::to_string(i));
      ASSERT_NE(found, layer->end()) << writer << i;
      ASSERT_TRUE(found->second.value->ConvertTo(&value, 1));
      EXPECT_EQ(value, i);
    }
}

} // namespace
