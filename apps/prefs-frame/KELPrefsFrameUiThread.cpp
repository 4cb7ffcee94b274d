//===- KELPrefsFrameUiThread.cpp - The one thread that touches the library -===//
#include "KELPrefsFrameUiThread.h"

#include "KELInteractiveApplication.h"

// `_thread` is the last member declared, so the mutex, the condition and the queue exist before
// Loop starts to use them.
KELPrefsFrameUiThread::KELPrefsFrameUiThread() : _thread([this] { Loop(); }) {}

KELPrefsFrameUiThread::~KELPrefsFrameUiThread() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Set under the mutex, so that Loop cannot test the flag and then miss the notification before
    // it waits.
    _stopping = true;
  }
  _ready.notify_all();
  _thread.join();
}

void KELPrefsFrameUiThread::Enqueue(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(std::move(work));
  }
  _ready.notify_one();
}

void KELPrefsFrameUiThread::Loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _ready.wait(lock, [this] { return _stopping || !_queue.empty(); });
      // Empty here means stopping; work still queued is run first.
      if (_queue.empty())
        return;
      work = std::move(_queue.front());
      _queue.pop_front();
    }
    // Run without the lock, so that the work may itself call Enqueue.
    work();
    if (KELInteractiveApplication *application = KELInteractiveApplication::GetMainInteractiveApplication())
      application->RunIdleStep();
  }
}
