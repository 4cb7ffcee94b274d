//===- KELPrefsFrameIndexProgress.cpp - How far the search index is written ===//
#include "KELPrefsFrameIndexProgress.h"

#include <httplib.h>

#include <atomic>
#include <dlfcn.h>
#include <thread>

namespace {
using Watcher = void (*)(const char *node, int visited, int total);
using WatchEntry = void (*)(Watcher);

/// The library's watcher is a plain function: it reaches the one progress
/// object of the host through this pointer.
std::atomic<KELPrefsFrameIndexProgress *> watching{nullptr};

// Looked up afresh on each call; null when the loaded libraries do not export the entry, which
// both callers test.
WatchEntry WatchEntryPoint() {
  return reinterpret_cast<WatchEntry>(::dlsym(RTLD_DEFAULT, "KELAfrWatchIndexGeneration"));
}
} // namespace

KELPrefsFrameIndexProgress::KELPrefsFrameIndexProgress() = default;

KELPrefsFrameIndexProgress::~KELPrefsFrameIndexProgress() {
  KELPrefsFrameIndexProgress *self = this;
  // Unregisters only if this object is still the one watched, so destroying an older object leaves
  // a later Watch by another in force. The exchange overwrites `self` on failure, hence the local
  // copy.
  if (watching.compare_exchange_strong(self, nullptr))
    if (WatchEntry entry = WatchEntryPoint())
      entry(nullptr);
}

bool KELPrefsFrameIndexProgress::Watch() {
  WatchEntry entry = WatchEntryPoint();
  if (!entry)
    return false;
  // Stored before the library is given the callback; otherwise a first call could find null and be
  // dropped.
  watching = this;
  entry(&KELPrefsFrameIndexProgress::TellCurrent);
  return true;
}

void KELPrefsFrameIndexProgress::PauseAtEachNode(std::chrono::milliseconds pause) {
  _pauseMs = pause.count() > 0 ? pause.count() : 0;
}

void KELPrefsFrameIndexProgress::TellCurrent(const char *node, int visited, int total) {
  KELPrefsFrameIndexProgress *progress = watching.load();
  if (!progress)
    return;
  progress->Tell(node, visited, total);
  // The pause comes after Tell has released the mutex, so Current can answer while this thread
  // sleeps. The closing call, with visited equal to total, is not held.
  if (const auto pause = progress->_pauseMs.load(); pause > 0 && visited < total)
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
}

void KELPrefsFrameIndexProgress::Tell(const char *node, int visited, int total) {
  std::lock_guard<std::mutex> lock(_mutex);
  _node = node ? node : "";
  _total = total > 0 ? total : 0;
  // Clamped against the total just stored: 7 of 5 becomes 5, and a negative total becomes 0 and
  // forces visited to 0.
  _visited = visited < 0 ? 0 : visited > _total ? _total : visited;
}

nlohmann::json KELPrefsFrameIndexProgress::Current() const {
  std::lock_guard<std::mutex> lock(_mutex);
  // Before the first call both counts are 0, so "indexing" is false, as it is again once visited
  // reaches total.
  return {{"indexing", _visited < _total}, {"node", _node}, {"visited", _visited}, {"total", _total}};
}

void KELPrefsFrameIndexProgress::Install(httplib::Server &server) const {
  server.Get("/api/progress", [this](const httplib::Request &, httplib::Response &response) {
    // Node paths come from the installation's files: bytes that are not UTF-8 are replaced.
    response.set_content(Current().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
  });
}
