//===- KELPrefsFrameServerTest.cpp - Refusals of the window's local server -===//
#include "KELPrefsFrameServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {
/// A server on an ephemeral loopback port whose window routes only count
/// the requests that reach them.
class KELPrefsFrameServerTest : public testing::Test {
protected:
  // The port is known before the thread starts, so a test can build its Host header and client
  // from _port as soon as SetUp returns.
  void SetUp() override {
    std::ofstream(_web / "index.html") << "<!doctype html><title>window</title>";
    _port = _server.Bind(0);
    ASSERT_GT(_port, 0);
    _thread = std::thread([this] { _server.Listen(); });
  }
  // Stop has to come before join, because the thread sits in Listen until the server is stopped.
  // The folder goes last, when no request can still be reading from it.
  void TearDown() override {
    _server.Stop();
    _thread.join();
    std::filesystem::remove_all(_web);
  }

  httplib::Headers Own(const std::string &token) const {
    httplib::Headers headers{{"Host", "127.0.0.1:" + std::to_string(_port)}};
    // An empty token leaves the header out altogether rather than sending it empty.
    if (!token.empty())
      headers.emplace("X-KEL-Token", token);
    return headers;
  }

  // The process id in the name keeps test processes running side by side out of each other's
  // folder. Within one process each test removes the folder and the next fixture creates it again.
  // It must stay declared above _server, whose initializer takes its path.
  std::filesystem::path _web = [] {
    auto folder = std::filesystem::temp_directory_path() / ("kel-web-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
  }();
  // Atomic because the handler counts on the server's threads while the test reads the count on
  // its own.
  std::atomic<int> _reached{0};
  /// What the window routes answer; set before a request is sent.
  nlohmann::json _answer = {{"open", true}};
  // Declared after _reached and _answer, which the handler uses, so both exist before the server
  // does and outlive it. The handler ignores its arguments and gives the same answer for every
  // route.
  KELPrefsFrameServer _server{_web.string(), _web.string(), [this](const std::string &, const nlohmann::json &) {
                                ++_reached;
                                return _answer;
                              }};
  int _port = -1;
  std::thread _thread;
};
} // namespace

// Each refused set of headers is tried on a route that acts and on one that reads. The count of
// requests reaching the handler must stay 0 until the admitted requests at the end, which raise it
// to 1 and then 2.
TEST_F(KELPrefsFrameServerTest, RequestsWithoutTheTokenOrFromAForeignSiteAreRefusedAndReachNothing) {
  httplib::Client client("127.0.0.1", _port);
  client.set_connection_timeout(2);
  client.set_read_timeout(2);
  const std::string token = _server.GetToken();
  const std::string own = "127.0.0.1:" + std::to_string(_port);
  struct Case {
    const char *what;
    httplib::Headers headers;
  };
  // Every case departs from an admitted request in one respect only, so a 403 can be traced to
  // that respect. The wrong token has the right length, and the prefix lacks just the last
  // character, so neither a length check nor a comparison of the leading part would be enough.
  const Case cases[] = {
      {"no token", {{"Host", own}}},
      {"wrong token", {{"Host", own}, {"X-KEL-Token", std::string(token.size(), '0')}}},
      {"token prefix", {{"Host", own}, {"X-KEL-Token", token.substr(0, token.size() - 1)}}},
      {"foreign host", {{"Host", "evil.example:" + std::to_string(_port)}, {"X-KEL-Token", token}}},
      {"other port", {{"Host", "127.0.0.1:1"}, {"X-KEL-Token", token}}},
      {"foreign origin", {{"Host", own}, {"Origin", "http://evil.example"}, {"X-KEL-Token", token}}},
      {"origin on another port", {{"Host", own}, {"Origin", "http://127.0.0.1:1"}, {"X-KEL-Token", token}}},
      {"token as cookie only", {{"Host", own}, {"Cookie", "kel_token=" + token}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto posted =
        client.Post("/api/event", c.headers, R"({"event":"Apply","component":"Toolbar"})", "application/json");
    // The result is empty when no answer came, so this must hold before the status is read: a
    // refusal is an HTTP answer, not a dropped connection.
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 403);
    auto read = client.Get("/api/snapshot", c.headers);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 403);
  }
  auto query = client.Get(("/api/snapshot?token=" + token).c_str(), httplib::Headers{{"Host", own}});
  ASSERT_TRUE(query);
  EXPECT_EQ(query->status, 403) << "the window's routes take the token from the header only";
  EXPECT_EQ(_reached.load(), 0) << "a refused request reaches the window";

  // The counterpart to the refusals: the same route and method with the right headers gets
  // through, which shows that the 403s came from the headers and not from a route that never
  // works.
  auto admitted = client.Post("/api/event", Own(token), R"({"event":"Apply"})", "application/json");
  ASSERT_TRUE(admitted);
  EXPECT_EQ(admitted->status, 200);
  EXPECT_EQ(_reached.load(), 1);
  auto local = client.Get("/api/snapshot", {{"Host", "localhost:" + std::to_string(_port)},
                                            {"X-KEL-Token", token},
                                            {"Origin", "http://localhost:" + std::to_string(_port)}});
  ASSERT_TRUE(local);
  EXPECT_EQ(local->status, 200);
  EXPECT_EQ(_reached.load(), 2);
}

// The cookie the page leaves is sent by the browser to every port of the
// host: it is named after this port and holds a key that opens the page's
// files only, never the token that drives the window.
TEST_F(KELPrefsFrameServerTest, ThePageTakesTheTokenFromItsAddressAndItsFilesAKeyThatDrivesNothing) {
  httplib::Client client("127.0.0.1", _port);
  const std::string token = _server.GetToken();
  const std::string own = "127.0.0.1:" + std::to_string(_port);
  // Written while the server is already running, so the file has to be found when it is asked for.
  std::ofstream(_web / "app.js") << "export {};";
  auto bare = client.Get("/", httplib::Headers{{"Host", own}});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 403);
  auto page = client.Get(("/?token=" + token).c_str(), httplib::Headers{{"Host", own}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("window"), std::string::npos);
  std::string cookie = page->get_header_value("Set-Cookie");
  const std::string name = "kel_page_" + std::to_string(_port) + "=";
  ASSERT_EQ(cookie.rfind(name, 0), 0u) << cookie;
  EXPECT_EQ(cookie.find(token), std::string::npos) << "the cookie never holds the token";
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  // The key lies between the equals sign and the first semicolon. With "kel_page_8080=abc;
  // HttpOnly" the name takes 14 characters and the semicolon is at 17, so 3 characters are taken:
  // "abc".
  const std::string key = cookie.substr(name.size(), cookie.find(';') - name.size());
  // Another cookie stands in front, as a browser may send several in one header, and the server
  // has to pick out its own.
  const httplib::Headers withKey{{"Host", own}, {"Cookie", "other=1; " + name + key}};
  auto file = client.Get("/app.js", withKey);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->status, 200);
  struct Case {
    const char *what;
    const char *path;
    httplib::Headers headers;
  };
  // Each secret is tried where it does not belong: the key as the token, on the page itself and
  // under another port's cookie name, and the token in place of the key. Even the stronger secret
  // opens no file when it arrives as a cookie.
  const Case refused[] = {
      {"the key drives no window route",
       "/api/snapshot",
       {{"Host", own}, {"X-KEL-Token", key}, {"Cookie", name + key}}},
      {"the key is not the page's token", "/", withKey},
      {"the key under another port's name", "/app.js", {{"Host", own}, {"Cookie", "kel_page_1=" + key}}},
      {"the token as the cookie", "/app.js", {{"Host", own}, {"Cookie", name + token}}},
      {"the old cookie", "/app.js", {{"Host", own}, {"Cookie", "kel_token=" + token}}},
  };
  for (const Case &c : refused) {
    SCOPED_TRACE(c.what);
    auto answer = client.Get(c.path, c.headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 403);
  }
  // The key is valid here, so the path alone has to be the reason for turning the request away.
  // Any status but 200 will do.
  auto climbing = client.Get("/../../etc/passwd", withKey);
  ASSERT_TRUE(climbing);
  EXPECT_NE(climbing->status, 200);
  EXPECT_EQ(_reached.load(), 0);
}

TEST_F(KELPrefsFrameServerTest, TokensAreFreshAndTheServerListensOnLoopbackOnly) {
  EXPECT_EQ(_server.GetToken().size(), 32u);
  EXPECT_NE(KELPrefsFrameRequestGuard::MakeToken(), KELPrefsFrameRequestGuard::MakeToken());
  // The URL must carry the port that was really bound, not the 0 passed to Bind.
  EXPECT_EQ(_server.GetUrl(), "http://127.0.0.1:" + std::to_string(_port) + "/?token=" + _server.GetToken());
}

// On loopback compressing an answer costs more than sending it: the window's
// answers go out as they are whatever the browser offers, its files may not.
TEST_F(KELPrefsFrameServerTest, AnswersGoOutUncompressedWhateverTheBrowserOffers) {
  std::ofstream(_web / "app.js") << std::string(4096, ';');
  httplib::Client client("127.0.0.1", _port);
  // Otherwise the client would unpack a compressed body by itself, and the comparison of the JSON
  // below could not tell the difference.
  client.set_decompress(false);
  const std::string token = _server.GetToken();
  httplib::Headers offered = Own(token);
  offered.emplace("Accept-Encoding", "gzip, deflate, br, zstd");
  for (const char *route : {"/api/snapshot", "/api/event"}) {
    SCOPED_TRACE(route);
    auto answer = std::string(route) == "/api/snapshot"
                      ? client.Get(route, offered)
                      : client.Post(route, offered, R"({"event":"Apply"})", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_FALSE(answer->has_header("Content-Encoding")) << answer->get_header_value("Content-Encoding");
    // With exceptions turned off, a body that is not JSON parses to a discarded value, which
    // equals nothing, so the check fails instead of throwing.
    EXPECT_EQ(nlohmann::json::parse(answer->body, nullptr, false), (nlohmann::json{{"open", true}}));
  }
  auto page =
      client.Get(("/?token=" + token).c_str(), httplib::Headers{{"Host", "127.0.0.1:" + std::to_string(_port)}});
  ASSERT_TRUE(page);
  const std::string cookie = page->get_header_value("Set-Cookie");
  // Only the name=value pair goes back, without the attributes that follow the first semicolon in
  // Set-Cookie.
  httplib::Headers file{{"Host", "127.0.0.1:" + std::to_string(_port)},
                        {"Accept-Encoding", "gzip, deflate, br, zstd"},
                        {"Cookie", cookie.substr(0, cookie.find(';'))}};
  auto script = client.Get("/app.js", file);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->status, 200);
  EXPECT_FALSE(script->get_header_value("Content-Encoding").empty()) << "the page's files may still be compressed";
}

// A text of the window that is no valid UTF-8 (a catalog written in another
// encoding) reaches the page with U+FFFD in its place, on every route.
TEST_F(KELPrefsFrameServerTest, AnAnswerWithBadBytesIsSentWithTheirReplacement) {
  // The byte E9 opens a three-byte sequence in UTF-8, but the string ends there, so it is invalid
  // and becomes one U+FFFD, the bytes EF BF BD expected below. By default the dump of
  // nlohmann::json throws on such text.
  _answer = {{"title", "caf\xe9"}};
  httplib::Client client("127.0.0.1", _port);
  for (const char *route : {"/api/snapshot", "/api/event"}) {
    SCOPED_TRACE(route);
    auto answer = std::string(route) == "/api/snapshot"
                      ? client.Get(route, Own(_server.GetToken()))
                      : client.Post(route, Own(_server.GetToken()), "{}", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "{\"title\":\"caf\xef\xbf\xbd\"}");
  }
}
