//===- KELPrefsFrameUiThread.h - The one thread that touches the library -*- C++ -*-===//
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

/// The user-interface thread of the host. Only this thread calls the
/// preference library and the platform; request threads hand it their work
/// through a queue and wait for the answer. After each piece of work the
/// main interactive application runs its idle step, as an event loop would.
class KELPrefsFrameUiThread {
public:
  KELPrefsFrameUiThread();
  /// Runs the work queued so far, then stops the thread.
  ~KELPrefsFrameUiThread();
  KELPrefsFrameUiThread(const KELPrefsFrameUiThread &) = delete;
  KELPrefsFrameUiThread &operator=(const KELPrefsFrameUiThread &) = delete;

  /// Queues `work` and returns the future of its result.
  template <class Work> auto Post(Work work) -> std::future<decltype(work())> {
    auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = task->get_future();
    Enqueue([task] { (*task)(); });
    return result;
  }

  /// Queues `work` and waits for its result.
  template <class Work> auto Run(Work work) -> decltype(work()) { return Post(std::move(work)).get(); }

private:
  void Enqueue(std::function<void()> work);
  void Loop();

  std::mutex _mutex;
  std::condition_variable _ready;
  std::deque<std::function<void()>> _queue;
  bool _stopping = false;
  std::thread _thread;
};
