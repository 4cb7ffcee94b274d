//===- KELPrefsFrameServerBoundsTest.cpp - Hostile clients of the local server -===//
#include "KELPrefsFrameServer.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
/// Resident memory of this process in bytes.
std::size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stoull(line.substr(6)) * 1024;
  return 0;
}

/// A raw loopback connection to `port`, or -1.
int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string &bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0)
      return false;
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

class KELPrefsFrameServerBoundsTest : public testing::Test {
protected:
  void SetUp() override {
    std::ofstream(_web.Path() / "index.html") << "<!doctype html><title>window</title>";
    _port = _server.Bind(0);
    ASSERT_GT(_port, 0);
    _thread = std::thread([this] { _server.Listen(); });
  }
  void TearDown() override {
    _server.Stop();
    _thread.join();
  }
  httplib::Headers Own() const {
    return {{"Host", "127.0.0.1:" + std::to_string(_port)}, {"X-KEL-Token", _server.GetToken()}};
  }
  /// The window's own request, on a connection of its own, within a second.
  bool WindowAnswers() const {
    httplib::Client client("127.0.0.1", _port);
    // The window's request answers in well under a second on an idle machine;
    // the bound leaves room for a loaded, instrumented test run while still
    // catching connections that hold the workers (those waited 15 s).
    client.set_connection_timeout(3);
    client.set_read_timeout(3);
    client.set_write_timeout(3);
    auto answer = client.Get("/api/snapshot", Own());
    return answer && answer->status == 200;
  }

  KELTempDir _web;
  std::atomic<int> _reached{0};
  KELPrefsFrameServer _server{_web.Path().string(), _web.Path().string(),
                              [this](const std::string &, const nlohmann::json &body) {
                                ++_reached;
                                // Copied and printed as the window's session does.
                                nlohmann::json copy = body;
                                return nlohmann::json{{"open", true}, {"echo", copy.dump().size()}};
                              }};
  int _port = -1;
  std::thread _thread;
};
} // namespace

TEST_F(KELPrefsFrameServerBoundsTest, BodiesBeyondTheJsonBoundsAreRefusedClearlyAndTheServerLives) {
  httplib::Client client("127.0.0.1", _port);
  client.set_read_timeout(5);
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  struct Case {
    const char *what;
    std::string body;
    int status;
    const char *error;
  };
  const Case cases[] = {
      {"60,000 deep value", R"({"event":"Apply","value":)" + deep + "}", 400, "deeper than 64"},
      {"60,000 deep object",
       [] {
         std::string text;
         for (int i = 0; i < 60000; ++i)
           text += "{\"a\":";
         return text + "1" + std::string(60000, '}');
       }(),
       400, "deeper than 64"},
      {"not JSON", "{\"event\":", 400, "not JSON"},
      {"an array", "[1]", 400, "not a JSON object"},
      {"2 MiB body", R"({"value":")" + std::string(2 * 1024 * 1024, 'x') + "\"}", 413, "at most 1048576 bytes"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (const char *route : {"/api/event", "/api/expand", "/api/open", "/api/answer"}) {
      auto answer = client.Post(route, Own(), c.body, "application/json");
      ASSERT_TRUE(answer) << route;
      EXPECT_EQ(answer->status, c.status) << route;
      EXPECT_NE(answer->body.find(c.error), std::string::npos) << route << ": " << answer->body;
    }
  }
  EXPECT_EQ(_reached.load(), 0);
  auto nested = client.Post("/api/event", Own(), R"({"value":)" + std::string(63, '[') + std::string(63, ']') + "}",
                            "application/json");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->status, 200) << "a value within the bounds still reaches the window";
  EXPECT_TRUE(WindowAnswers());
}

// A chunked body has no length to refuse it by: it is cut at its byte budget.
TEST_F(KELPrefsFrameServerBoundsTest, AnEndlessChunkedBodyIsCutAtItsBudget) {
  int fd = Connect(_port);
  ASSERT_GE(fd, 0);
  std::string head = "POST /api/event HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(_port) +
                     "\r\nX-KEL-Token: " + _server.GetToken() + "\r\nTransfer-Encoding: chunked\r\n\r\n";
  ASSERT_TRUE(SendAll(fd, head));
  std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
  int sent = 0;
  while (sent < 256 && SendAll(fd, chunk)) // at most 16 MiB
    ++sent;
  EXPECT_LT(sent, 256) << "the server read on past its budget";
  ::close(fd);
  EXPECT_EQ(_reached.load(), 0);
  EXPECT_TRUE(WindowAnswers());
}

// A request without the token is answered 403 and its connection ends before
// its body or its overlong line is read: the host's memory stays where it was.
TEST_F(KELPrefsFrameServerBoundsTest, AGigabyteWithoutTheTokenIsNeverRead) {
  std::size_t before = ResidentBytes();
  std::atomic<std::size_t> peak{before};
  std::atomic<bool> sampling{true};
  std::thread sampler([&] {
    while (sampling) {
      peak = std::max(peak.load(), ResidentBytes());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const std::string block(1024 * 1024, 'x');
  struct Case {
    const char *what;
    std::string head;
  };
  const std::string host = "Host: 127.0.0.1:" + std::to_string(_port) + "\r\n";
  const Case cases[] = {
      {"1 GiB body", "POST /api/event HTTP/1.1\r\n" + host + "Content-Length: 1073741824\r\n\r\n"},
      {"1 GiB request line", "GET /"},
      {"1 GiB header", "GET / HTTP/1.1\r\n" + host + "X-Filler: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int fd = Connect(_port);
    ASSERT_GE(fd, 0);
    std::size_t sent = 0;
    if (SendAll(fd, c.head))
      while (sent < 1024 && SendAll(fd, block))
        ++sent;
    EXPECT_LT(sent, 1024u) << "the server read the whole gigabyte";
    ::close(fd);
  }
  sampling = false;
  sampler.join();
  EXPECT_LT(peak.load() - before, 100u * 1024 * 1024) << "resident memory grew by " << (peak.load() - before);
  EXPECT_EQ(_reached.load(), 0);
  EXPECT_TRUE(WindowAnswers());
}

// Connections that send a byte now and then, or nothing at all, hold no
// worker the window needs: its own requests answer within a second while
// they are open, also past the connection limit.
TEST_F(KELPrefsFrameServerBoundsTest, SlowConnectionsNeverHoldTheWindowsRequests) {
  for (int count : {50, 100}) {
    SCOPED_TRACE(count);
    std::vector<int> slow;
    for (int i = 0; i < count; ++i)
      if (int fd = Connect(_port); fd >= 0)
        slow.push_back(fd);
    ASSERT_EQ(slow.size(), static_cast<std::size_t>(count));
    const std::string head = "GET /api/snapshot HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (std::size_t step = 0; step < 8; ++step) {
      for (int fd : slow)
        ::send(fd, &head[step], 1, MSG_NOSIGNAL);
      EXPECT_TRUE(WindowAnswers()) << "after byte " << step;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (int fd : slow)
      ::close(fd);
  }
  EXPECT_GT(_reached.load(), 0);
}
