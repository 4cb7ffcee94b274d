//===- KELPrefsFrameConnectionThreads.h - Threads made as connections come -*- C++ -*-===//
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

/// The server's threads, one per connection being served, started when a
/// connection comes and no thread is free, up to a fixed number; a thread
/// left without work ends after a while. The browser holds a few connections
/// at a time: a pool of as many threads as the server admits connections,
/// all started at once, kept some seventy threads (and their stacks) for the
/// whole run. Work that comes while every thread is busy waits its turn.
class KELPrefsFrameConnectionThreads : public httplib::TaskQueue {
public:
  /// At most `most` threads (at least one); each ends once it has waited
  /// `linger` without work.
  KELPrefsFrameConnectionThreads(std::size_t most, std::chrono::milliseconds linger);
  ~KELPrefsFrameConnectionThreads() override;

  void enqueue(std::function<void()> task) override;
  /// Runs the work still waiting, then ends every thread; returns when they
  /// have ended. Work given after this is dropped.
  void shutdown() override;

  /// Threads running now, busy or waiting for work.
  std::size_t GetThreadCount() const;

private:
  struct Worker {
    std::thread thread;
    bool ended = false; ///< its loop is over: it only needs joining
  };
  void Work(Worker &worker);
  /// Takes the threads that have ended out of the list, to be joined.
  std::list<Worker> TakeEnded();

  const std::size_t _most;
  const std::chrono::milliseconds _linger;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _tasks;
  std::list<Worker> _workers;
  std::size_t _waiting = 0; ///< threads waiting for work
  bool _stopping = false;
};
