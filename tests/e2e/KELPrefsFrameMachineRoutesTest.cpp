//===- KELPrefsFrameMachineRoutesTest.cpp - Listing, image and font routes -===//
#include "KELPrefsFrameMachineRoutes.h"

#include "KELPrefsFrameServer.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

namespace {
/// The window's server with the machine routes, its icon folder and a
/// folder to list.
class KELPrefsFrameMachineRoutesTest : public testing::Test {
protected:
  // The files are written and the routes added before the thread starts listening, so no request
  // can meet a half-built server.
  void SetUp() override {
    _web.Write("index.html", "<!doctype html><title>window</title>");
    // Just the eight bytes of the PNG signature: the route takes the type from the name and the
    // tests compare bytes, so no complete image is needed.
    _icons.Write("logo.png", std::string("\x89PNG\r\n\x1a\n", 8));
    _icons.Write("mark.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    _icons.Write("notes.txt", "not an image");
    _listed.Write("file.txt", "12345");
    // The file is there to make the folder "sub", which gives the listing a folder beside a file.
    _listed.Write("sub/x", "");
    _server.AddRoutes([this](httplib::Server &server) { _routes.Install(server); });
    _port = _server.Bind(0);
    ASSERT_GT(_port, 0);
    _thread = std::thread([this] { _server.Listen(); });
  }
  void TearDown() override {
    // Listen runs until the server is stopped, so joining first would wait forever.
    _server.Stop();
    _thread.join();
  }

  // The result is empty when no answer came, for example after the five seconds of the read
  // timeout, so callers must test it before they use it.
  httplib::Result Get(const std::string &path, bool withToken = true) {
    httplib::Client client("127.0.0.1", _port);
    client.set_read_timeout(5);
    httplib::Headers headers{{"Host", "127.0.0.1:" + std::to_string(_port)}};
    if (withToken)
      headers.emplace("X-KEL-Token", _server.GetToken());
    return client.Get(path, headers);
  }

  // With exceptions turned off, a body that is not JSON gives a discarded value instead of
  // throwing. The result must hold an answer.
  static nlohmann::json Json(const httplib::Result &result) {
    return nlohmann::json::parse(result->body, nullptr, false);
  }

  // Members are built in the order of their declaration, and the routes and the server take their
  // paths from these folders, so the folders must stay above them.
  KELTempDir _web, _icons, _listed;
  KELPrefsFrameMachineRoutes _routes{KELPrefsFrameImageFinder(std::vector<std::string>{_icons.Path().string()})};
  KELPrefsFrameServer _server{_web.Path().string(), _web.Path().string(),
                              [](const std::string &, const nlohmann::json &) { return nlohmann::json::object(); }};
  int _port = -1;
  std::thread _thread;
};
} // namespace

TEST_F(KELPrefsFrameMachineRoutesTest, EveryRouteNeedsTheSessionToken) {
  for (const std::string path : {"/api/files?path=" + _listed.Path().string(), std::string("/api/image?name=logo.png"),
                                 std::string("/api/fonts")}) {
    SCOPED_TRACE(path);
    auto refused = Get(path, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    // The refusal must not carry the listing or the image beside its status. The same path is then
    // asked for with the token, which shows that only the token was lacking.
    EXPECT_EQ(refused->body.find("file.txt"), std::string::npos);
    EXPECT_EQ(refused->body.find("PNG"), std::string::npos);
    auto admitted = Get(path);
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->status, 200);
  }
}

TEST_F(KELPrefsFrameMachineRoutesTest, TheFilesRouteAnswersTheListingOrTheRefusalWithItsStatus) {
  auto listed = Get("/api/files?path=" + _listed.Path().string());
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->status, 200);
  EXPECT_EQ(listed->get_header_value("Content-Type"), "application/json");
  nlohmann::json listing = Json(listed);
  EXPECT_EQ(listing["folder"], _listed.Path().string());
  ASSERT_EQ(listing["entries"].size(), 2u);
  // The folder comes before the file although "file.txt" sorts before "sub" by name. The size 5 is
  // that of the text "12345".
  EXPECT_EQ(listing["entries"][0]["name"], "sub");
  EXPECT_EQ(listing["entries"][1]["size"], 5);

  const std::string missing = _listed.Path().string() + "/gone";
  struct Case {
    std::string query;
    int status;
    std::string error;
  };
  // A path that is badly formed gets 400, a well-formed one that leads nowhere gets 404.
  // "%2Ftmp%00x" decodes to "/tmp", a NUL and "x", so it is absolute and only the NUL can be the
  // reason.
  const Case cases[] = {
      {"path=relative", 400, "The folder \"relative\" is not an absolute path."},
      {"path=%2Ftmp%00x", 400, "The folder path holds a NUL character."},
      {"path=" + missing, 404, "The folder \"" + missing + "\" does not exist."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.query);
    auto refused = Get("/api/files?" + c.query);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, c.status);
    EXPECT_EQ(Json(refused)["error"], c.error);
  }
}

TEST_F(KELPrefsFrameMachineRoutesTest, TheImageRouteAnswersTheBytesWithTheirTypeAndRefusesOtherNames) {
  auto png = Get("/api/image?name=logo.png");
  ASSERT_TRUE(png);
  ASSERT_EQ(png->status, 200);
  EXPECT_EQ(png->body, std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
  // This header tells the browser to keep to the declared type instead of guessing one from the
  // bytes.
  EXPECT_EQ(png->get_header_value("X-Content-Type-Options"), "nosniff");
  auto svg = Get("/api/image?name=mark.svg");
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->get_header_value("Content-Type"), "image/svg+xml");
  // An SVG can hold scripts and references to other resources; this policy keeps the browser from
  // loading them when the image is opened as a document.
  EXPECT_NE(svg->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);

  // The status again tells a name that is not allowed from one that is merely absent. notes.txt
  // does exist in the icon folder, so its 400 comes from the name and not from a failed search.
  const std::pair<const char *, int> refusals[] = {
      {"name=notes.txt", 400}, {"name=..%2Flogo.png", 400}, {"name=%2Fetc%2Flogo.png", 400},
      {"name=", 400},          {"name=absent.png", 404},
  };
  for (const auto &[query, status] : refusals) {
    SCOPED_TRACE(query);
    auto refused = Get(std::string("/api/image?") + query);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, status);
    EXPECT_TRUE(Json(refused).contains("error"));
  }
}

TEST_F(KELPrefsFrameMachineRoutesTest, TheFontsRouteListsTheMachinesFamilies) {
  auto fonts = Get("/api/fonts");
  ASSERT_TRUE(fonts);
  ASSERT_EQ(fonts->status, 200);
  nlohmann::json families = Json(fonts)["families"];
  ASSERT_TRUE(families.is_array());
  // The machine that runs this test must have the DejaVu Sans font installed.
  EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
}
