//===- KELPrefsFrameConnectionThreadsTest.cpp - The server's threads -------===//
#include "KELPrefsFrameConnectionThreads.h"

#include "KELPrefsFrameServer.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {
/// Waits up to ten seconds for `holds` to hold; true when it did.
template <typename Condition> bool Eventually(Condition holds) {
  // Polls about once a millisecond instead of sleeping a fixed time, so a condition that holds
  // early ends the wait early.
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    if (holds())
      return true;
    std::this_thread::sleep_for(1ms);
  }
  // One more look after the deadline: a condition that came true during the last sleep still
  // counts.
  return holds();
}

/// Tasks that stay running until let go, counting how many run at once.
class Gate {
public:
  // The closure keeps a plain pointer to this gate, so the gate has to stay alive until each task
  // made from it has run through.
  std::function<void()> Task() {
    return [this] {
      int now = ++_running;
      // Raises the peak without a lock. A failed exchange reloads `seen`: with `now` 3 and `seen`
      // 1, if another task stored 2 meanwhile, `seen` becomes 2 and 3 is tried again; had it
      // stored 3 or more, the loop would end.
      for (int seen = _most.load(); now > seen && !_most.compare_exchange_weak(seen, now);) {
      }
      std::unique_lock lock(_mutex);
      // The predicate lets a task that starts after LetGo() pass straight through, and sends a
      // thread woken without cause back to waiting.
      _open.wait(lock, [this] { return _letGo; });
      --_running;
      ++_done;
    };
  }
  void LetGo() {
    {
      // The flag changes under the mutex, so a task between testing it and falling asleep cannot
      // miss the wake-up below.
      std::lock_guard lock(_mutex);
      _letGo = true;
    }
    _open.notify_all();
  }
  int Running() const { return _running; }
  int Done() const { return _done; }
  int MostAtOnce() const { return _most; }

private:
  std::mutex _mutex;
  std::condition_variable _open;
  bool _letGo = false;
  // Atomic because the test's thread reads these counts while the tasks change them.
  std::atomic<int> _running{0};
  std::atomic<int> _done{0};
  std::atomic<int> _most{0};
};

// Linux lists one entry in this folder for each thread of the process.
std::size_t ThreadsOfThisProcess() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}
} // namespace

TEST(KELPrefsFrameConnectionThreadsTest, EachTaskRunsOnAThreadOfItsOwnUpToTheMostAndTheRestWaitTheirTurn) {
  KELPrefsFrameConnectionThreads threads(3, 10s);
  EXPECT_EQ(threads.GetThreadCount(), 0u) << "no thread before the first task";
  Gate gate;
  for (int i = 0; i < 5; ++i)
    threads.enqueue(gate.Task());
  // Three of the five tasks are now held at the gate and the other two have no thread to run on.
  ASSERT_TRUE(Eventually([&] { return gate.Running() == 3; }));
  // Gives a fourth task time to start, should the limit not be kept; without the pause the next
  // check could pass too early.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(gate.Running(), 3) << "more tasks ran at once than there may be threads";
  EXPECT_EQ(threads.GetThreadCount(), 3u);
  gate.LetGo();
  ASSERT_TRUE(Eventually([&] { return gate.Done() == 5; }));
  // The peak covers the whole run, including the two tasks that ran after the gate opened.
  EXPECT_EQ(gate.MostAtOnce(), 3);
  EXPECT_EQ(threads.GetThreadCount(), 3u) << "the threads wait for work within their linger";
}

TEST(KELPrefsFrameConnectionThreadsTest, AThreadWaitingForWorkTakesTheNextTaskRatherThanANewThreadStarting) {
  // Eight threads are allowed, so a count of one at the end comes from reuse and not from the
  // limit.
  KELPrefsFrameConnectionThreads threads(8, 10s);
  std::atomic<int> done{0};
  for (int i = 1; i <= 4; ++i) {
    threads.enqueue([&] { ++done; });
    ASSERT_TRUE(Eventually([&] { return done == i; }));
    // The thread of the task done is back waiting before the next is given.
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(threads.GetThreadCount(), 1u);
}

TEST(KELPrefsFrameConnectionThreadsTest, AThreadLeftWithoutWorkEndsAndALaterTaskStartsAnother) {
  KELPrefsFrameConnectionThreads threads(4, 20ms);
  std::atomic<int> done{0};
  threads.enqueue([&] { ++done; });
  threads.enqueue([&] { ++done; });
  ASSERT_TRUE(Eventually([&] { return done == 2; }));
  // With a linger of 20ms the threads go soon after their last task, and the count falls back to
  // zero.
  ASSERT_TRUE(Eventually([&] { return threads.GetThreadCount() == 0; })) << "idle threads were kept";
  threads.enqueue([&] { ++done; });
  EXPECT_TRUE(Eventually([&] { return done == 3; })) << "no thread took the task given after the others ended";
}

TEST(KELPrefsFrameConnectionThreadsTest, ShutdownRunsTheWaitingWorkEndsEveryThreadAndDropsLaterWork) {
  // With a single thread, the gate's task occupies it and the three counting tasks have to queue
  // behind it.
  KELPrefsFrameConnectionThreads threads(1, 10s);
  std::atomic<int> done{0};
  Gate gate;
  threads.enqueue(gate.Task());
  for (int i = 0; i < 3; ++i)
    threads.enqueue([&] { ++done; });
  ASSERT_TRUE(Eventually([&] { return gate.Running() == 1; }));
  // The gate is opened from a second thread because shutdown() waits for the running task: opened
  // after that call on this thread, it would stay closed for good.
  std::thread letGo([&] {
    std::this_thread::sleep_for(20ms);
    gate.LetGo();
  });
  threads.shutdown();
  letGo.join();
  EXPECT_EQ(gate.Done(), 1);
  EXPECT_EQ(done.load(), 3) << "work still waiting was dropped at shutdown";
  EXPECT_EQ(threads.GetThreadCount(), 0u);
  threads.enqueue([&] { ++done; });
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(done.load(), 3);
}

// The window's server holds a thread for each connection it serves, not one
// for each it may admit (it used to start all of those when it began to listen).
TEST(KELPrefsFrameConnectionThreadsTest, AServerThatHasServedOneConnectionHoldsOneThreadForIt) {
  KELTempDir web;
  std::ofstream(web.Path() / "index.html") << "<!doctype html><title>window</title>";
  KELPrefsFrameServer server(web.Path().string(), web.Path().string(),
                             [](const std::string &, const nlohmann::json &) { return nlohmann::json::object(); });
  const int port = server.Bind(0);
  ASSERT_GT(port, 0);
  // Counted after binding and before the listening thread exists, so the difference below holds
  // just what serving added.
  const std::size_t before = ThreadsOfThisProcess();
  std::thread listening([&] { server.Listen(); });
  {
    httplib::Client client("127.0.0.1", port);
    auto answer = client.Get("/api/snapshot",
                             {{"Host", "127.0.0.1:" + std::to_string(port)}, {"X-KEL-Token", server.GetToken()}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
  }
  EXPECT_LE(ThreadsOfThisProcess(), before + 2) << "the listening thread and the connection's";
  // Listen() occupies its thread until the server is stopped, so the join has to come after this
  // call.
  server.Stop();
  listening.join();
}
