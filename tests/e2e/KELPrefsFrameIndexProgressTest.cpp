//===- KELPrefsFrameIndexProgressTest.cpp - How far the index is, as the page polls it -===//
#include "KELPrefsFrameIndexProgress.h"

#include "KELPrefsFrameServer.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

namespace {
using nlohmann::json;

// Builds the whole answer the page expects, so a comparison with it also fails on a key too many
// or too few.
json Progress(bool indexing, const std::string &node, int visited, int total) {
  return {{"indexing", indexing}, {"node", node}, {"visited", visited}, {"total", total}};
}
} // namespace

TEST(KELPrefsFrameIndexProgressTest, TellsTheNodeBeingIndexedUntilTheLastIsDone) {
  KELPrefsFrameIndexProgress progress;
  EXPECT_EQ(progress.Current(), Progress(false, "", 0, 0)) << "nothing is written before a generation";
  // Indexing counts as running while visited is below total: 1 of 19 is true, 19 of 19 is false.
  // Counts are held within the range, so 25 of 19 becomes 19 of 19, and -3 of -1 becomes 0 of 0. A
  // null node is told as an empty name.
  struct Case {
    const char *node;
    int visited, total;
    json expected;
  } cases[] = {
      {"MainPreferences", 1, 19, Progress(true, "MainPreferences", 1, 19)},
      {"MainPreferences\\General", 2, 19, Progress(true, "MainPreferences\\General", 2, 19)},
      {"AllPreferences\\Extensions", 19, 19, Progress(false, "AllPreferences\\Extensions", 19, 19)},
      {"", 19, 19, Progress(false, "", 19, 19)},
      // What the library could never tell stays within the bar.
      {"Beyond", 25, 19, Progress(false, "Beyond", 19, 19)},
      {nullptr, -3, -1, Progress(false, "", 0, 0)},
  };
  for (const Case &c : cases) {
    // One object takes all the rows in turn, so each call must replace everything the previous one
    // left.
    progress.Tell(c.node, c.visited, c.total);
    EXPECT_EQ(progress.Current(), c.expected) << (c.node ? c.node : "(null)");
  }
}

TEST(KELPrefsFrameIndexProgressTest, TheRouteAnswersBesideTheWindowsQueueAndOnlyWithTheToken) {
  KELTempDir web;
  web.Write("index.html", "<!doctype html><title>window</title>");
  KELPrefsFrameIndexProgress progress;
  // The window's own routes would wait; the progress route must not reach them.
  KELPrefsFrameServer server{web.Path().string(), web.Path().string(), [](const std::string &route, const json &) {
                               // An answer from this handler would hold "window" instead of the
                               // progress keys, so the last comparison would show that the request
                               // had landed here.
                               return json{{"window", route}};
                             }};
  server.AddRoutes([&progress](httplib::Server &routes) { progress.Install(routes); });
  // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
  // number is known before the serving thread starts.
  const int port = server.Bind(0);
  ASSERT_GT(port, 0);
  std::thread serving([&server] { server.Listen(); });
  progress.Tell("MainPreferences\\Tools", 8, 19);
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(5);
  httplib::Headers headers{{"Host", "127.0.0.1:" + std::to_string(port)}};
  auto refused = client.Get("/api/progress", headers);
  // The token is added only after the first request, so the two requests differ in this header
  // alone.
  headers.emplace("X-KEL-Token", server.GetToken());
  auto answered = client.Get("/api/progress", headers);
  // The server is stopped and the thread joined before the assertions: a failed ASSERT returns at
  // once, and destroying a thread that is still joinable ends the whole process.
  server.Stop();
  serving.join();
  ASSERT_TRUE(refused && answered);
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(answered->status, 200);
  EXPECT_EQ(json::parse(answered->body, nullptr, false), Progress(true, "MainPreferences\\Tools", 8, 19));
}
