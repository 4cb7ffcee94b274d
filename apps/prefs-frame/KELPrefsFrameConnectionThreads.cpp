//===- KELPrefsFrameConnectionThreads.cpp - Threads made as connections come -===//
#include "KELPrefsFrameConnectionThreads.h"

#include <algorithm>

KELPrefsFrameConnectionThreads::KELPrefsFrameConnectionThreads(std::size_t most, std::chrono::milliseconds linger)
    : _most(std::max<std::size_t>(1, most)), _linger(linger) {}

KELPrefsFrameConnectionThreads::~KELPrefsFrameConnectionThreads() { shutdown(); }

std::list<KELPrefsFrameConnectionThreads::Worker> KELPrefsFrameConnectionThreads::TakeEnded() {
  std::list<Worker> ended;
  for (auto at = _workers.begin(); at != _workers.end();) {
    auto next = std::next(at);
    if (at->ended)
      ended.splice(ended.end(), _workers, at);
    at = next;
  }
  return ended;
}

void KELPrefsFrameConnectionThreads::enqueue(std::function<void()> task) {
  std::list<Worker> ended;
  {
    std::lock_guard lock(_mutex);
    if (_stopping)
      return;
    ended = TakeEnded();
    _tasks.push_back(std::move(task));
    // Each waiting thread takes one task: a thread is started only for a
    // task that none of them will take.
    if (_waiting >= _tasks.size()) {
      _wake.notify_one();
    } else if (_workers.size() < _most) {
      Worker &worker = _workers.emplace_back();
      worker.thread = std::thread([this, &worker] { Work(worker); });
    }
  }
  // An ended thread has left its loop; joining it only reaps it.
  for (Worker &worker : ended)
    worker.thread.join();
}

void KELPrefsFrameConnectionThreads::Work(Worker &worker) {
  std::unique_lock lock(_mutex);
  for (;;) {
    if (_tasks.empty() && !_stopping) {
      ++_waiting;
      const bool woken = _wake.wait_for(lock, _linger, [this] { return !_tasks.empty() || _stopping; });
      --_waiting;
      if (!woken)
        break;
    }
    if (_tasks.empty())
      break;
    std::function<void()> task = std::move(_tasks.front());
    _tasks.pop_front();
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
  }
  // Set under the same lock as the last look at the tasks: a task given
  // after it starts a thread of its own.
  worker.ended = true;
}

void KELPrefsFrameConnectionThreads::shutdown() {
  std::list<Worker> all;
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    all.swap(_workers);
  }
  _wake.notify_all();
  for (Worker &worker : all)
    worker.thread.join();
}

std::size_t KELPrefsFrameConnectionThreads::GetThreadCount() const {
  std::lock_guard lock(_mutex);
  return static_cast<std::size_t>(
      std::count_if(_workers.begin(), _workers.end(), [](const Worker &worker) { return !worker.ended; }));
}
