//===- KELPrefsFrameLog.cpp - The host's log in the user's state folder ---===//
#include "KELPrefsFrameLog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace {
// A log that grew past this size is set aside when the host starts.
constexpr std::uintmax_t kMostLogBytes = 4 * 1024 * 1024;
// A line longer than this is cut: a refusal quotes what it was given.
constexpr std::size_t kMostLineBytes = 4096;

// The state behind the class's static methods, one per process. `mutex` guards the other members;
// a null `file` or a negative `verboseDescriptor` means that output is off.
struct Log {
  std::mutex mutex;
  std::FILE *file = nullptr;
  std::string path;
  int verboseDescriptor = -1;

  static Log &Get() {
    // Built at the first use, which the language makes thread-safe, so a line may be written
    // before Open is called.
    static Log log;
    return log;
  }
};

std::string Stamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  // gmtime_r fills the caller's struct instead of a buffer shared by threads. The time is UTC,
  // hence the "Z", and the 20 characters of the stamp fit in `text`.
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}
} // namespace

std::string KELPrefsFrameLog::DefaultFolder() {
  const char *state = std::getenv("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is ignored, as if unset; the folder then comes from HOME, or from
  // /tmp when HOME is unset or empty.
  if (state && *state == '/')
    return std::string(state) + "/kel-prefs-frame";
  const char *home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/state/kel-prefs-frame";
}

bool KELPrefsFrameLog::Open(const std::string &folder, bool verbose, std::string &error) {
  // Must come before the lock below: Close takes the same mutex, which is not recursive.
  Close();
  namespace fs = std::filesystem;
  fs::path where = folder.empty() ? fs::path(DefaultFolder()) : fs::path(folder);
  std::error_code failure;
  fs::create_directories(where, failure);
  fs::path file = where / "prefs-frame.log";
  // For a missing file file_size returns the largest value and sets `failure`, so the size test
  // alone would pass; `!failure` prevents the rename. A folder that could not be created shows up
  // when fopen fails.
  if (fs::file_size(file, failure) > kMostLogBytes && !failure)
    fs::rename(file, where / "prefs-frame.log.1", failure);
  Log &log = Log::Get();
  std::lock_guard lock(log.mutex);
  log.file = std::fopen(file.c_str(), "a");
  if (!log.file) {
    error = "the log " + file.string() + " cannot be written";
    return false;
  }
  log.path = file.string();
  // The host's own standard error, kept before the window's messages are captured from it.
  log.verboseDescriptor = verbose ? ::dup(STDERR_FILENO) : -1;
  return true;
}

void KELPrefsFrameLog::Write(const std::string &line) {
  Log &log = Log::Get();
  std::lock_guard lock(log.mutex);
  std::string text = Stamp() + " " + line.substr(0, kMostLineBytes) + "\n";
  if (log.file) {
    std::fputs(text.c_str(), log.file);
    // Flushed after each line, so the lines already written survive a crash of the host.
    std::fflush(log.file);
  }
  if (log.verboseDescriptor >= 0) {
    std::string shown = "prefs-frame: " + line.substr(0, kMostLineBytes) + "\n";
    [[maybe_unused]] ssize_t written = ::write(log.verboseDescriptor, shown.data(), shown.size());
  }
}

std::string KELPrefsFrameLog::Path() {
  Log &log = Log::Get();
  std::lock_guard lock(log.mutex);
  return log.path;
}

void KELPrefsFrameLog::Close() {
  Log &log = Log::Get();
  std::lock_guard lock(log.mutex);
  if (log.file)
    std::fclose(log.file);
  if (log.verboseDescriptor >= 0)
    ::close(log.verboseDescriptor);
  // The members go back to their closed values, so a second Close does nothing and Write skips
  // both outputs.
  log.file = nullptr;
  log.path.clear();
  log.verboseDescriptor = -1;
}
