//===- KELPrefsFrameIndexProgress.h - How far the search index is written -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

/// How far the library is in writing the search index, for the browser to
/// draw while the action that started it (a search over a stale index) is
/// still pending. The user-interface thread is told each node by the
/// library's watcher; request threads read the state without waiting for the
/// user-interface queue, so the window keeps answering:
///
///   GET /api/progress  {"indexing": bool, "node": tree path, "visited", "total"}
///
/// The route is installed on the window's server, behind its guard.
class KELPrefsFrameIndexProgress {
public:
  KELPrefsFrameIndexProgress();
  ~KELPrefsFrameIndexProgress();
  KELPrefsFrameIndexProgress(const KELPrefsFrameIndexProgress &) = delete;
  KELPrefsFrameIndexProgress &operator=(const KELPrefsFrameIndexProgress &) = delete;

  /// Makes the loaded library tell this object of every index generation;
  /// false when the library has no watcher entry point.
  bool Watch();
  /// Holds the user-interface thread this long at each node written, so that
  /// a test sees the progress of an index that a fast build writes between
  /// two polls of the browser.
  void PauseAtEachNode(std::chrono::milliseconds pause);
  void Install(httplib::Server &server) const;

  /// The library's news: the node visited, `visited` of `total` nodes; an
  /// empty node with `visited` equal to `total` when the generation is over.
  void Tell(const char *node, int visited, int total);
  nlohmann::json Current() const;

private:
  static void TellCurrent(const char *node, int visited, int total);

  mutable std::mutex _mutex;
  std::string _node;
  int _visited = 0;
  int _total = 0;
  std::atomic<std::chrono::milliseconds::rep> _pauseMs{0};
};
