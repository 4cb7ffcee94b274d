//===- KELPrefsFrameCompressedFilesTest.cpp - The page's files, compressed once -===//
#include "KELPrefsFrameCompressedFiles.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {
// Inflates until zlib reports the end of the stream. On failure it returns a marker text instead
// of throwing, so the caller's comparison with the expected body fails and prints the reason.
std::string Gunzip(const std::string &bytes) {
  z_stream stream{};
  // 15 is the largest window and the added 16 makes zlib accept only a gzip wrapper, so a bare
  // zlib or raw deflate body fails here.
  if (inflateInit2(&stream, 15 + 16) != Z_OK)
    return "<not inflated>";
  std::string out;
  char chunk[4096];
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  // A truncated body cannot loop forever: once inflate can make no progress it returns
  // Z_BUF_ERROR, which ends the loop without Z_STREAM_END.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef *>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    // Only the filled part of the chunk is taken: a 5020-byte text arrives as 4096 bytes, then
    // 924.
    out.append(chunk, sizeof chunk - stream.avail_out);
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : "<not a whole gzip stream>";
}

/// A server of one folder's files, sent through the compressed files.
class KELPrefsFrameCompressedFilesTest : public testing::Test {
protected:
  void SetUp() override {
    _server.set_mount_point("/", _folder.string());
    _server.set_file_request_handler(
        [this](const httplib::Request &request, httplib::Response &response) { _files.Send(request, response); });
    // Binding before the thread starts makes the port known here, and the wait below keeps a test
    // from sending requests before the server is running.
    _port = _server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(_port, 0);
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running())
      std::this_thread::yield();
    _client = std::make_unique<httplib::Client>("127.0.0.1", _port);
    // The client must hand over the body as it was sent, or the size check and Gunzip would see
    // text already unpacked.
    _client->set_decompress(false);
  }
  // Stopping the server lets listen_after_bind return so that the join can finish; the folder goes
  // only after that, when nothing serves from it.
  void TearDown() override {
    _server.stop();
    _thread.join();
    std::filesystem::remove_all(_folder);
  }
  httplib::Result Fetch(const char *path, const char *encodings) {
    return _client->Get(path, httplib::Headers{{"Accept-Encoding", encodings}});
  }

  // The folder is made during member initialisation because SetUp mounts it, and a mount point
  // must already exist.
  std::filesystem::path _folder = [] {
    auto folder = std::filesystem::temp_directory_path() / ("kel-compressed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
  }();
  // Declared before the server whose handler uses it, so it is destroyed after it.
  KELPrefsFrameCompressedFiles _files;
  httplib::Server _server;
  int _port = -1;
  std::thread _thread;
  std::unique_ptr<httplib::Client> _client;
};
} // namespace

// The name must match as a whole coding, in either case: "x-gzip" does not count, and a weight of
// zero refuses however many decimals it has.
TEST(KELPrefsFrameCompressedFilesCodings, GzipIsTakenOnlyWhenOfferedWithoutAZeroWeight) {
  const struct {
    const char *offered;
    bool takes;
  } cases[] = {
      {"gzip, deflate, br, zstd", true},
      {"br, GZip", true},
      {"deflate;q=1, gzip;q=0.5", true},
      {"gzip;q=0", false},
      {"gzip; q=0.000", false},
      {"br, zstd", false},
      {"x-gzip", false},
      {"", false},
      {"identity", false},
  };
  for (const auto &each : cases)
    EXPECT_EQ(KELPrefsFrameCompressedFiles::AcceptsGzip(each.offered), each.takes) << "'" << each.offered << "'";
}

// The server compresses a body it is given whole in the strongest coding
// offered, again on every request: a file must reach the browser compressed
// once, whole, and as it is now on disk.
TEST_F(KELPrefsFrameCompressedFilesTest, AFileGoesOutGzippedOnceAndFollowsItsChangesOnDisk) {
  const std::string first = "export const a = 1;\n" + std::string(5000, ';');
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the first request.
  std::ofstream(_folder / "app.js") << first;
  for (int request = 0; request < 2; ++request) {
    auto answer = Fetch("/app.js", "gzip, deflate, br, zstd");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value_count("Content-Encoding"), 1u);
    EXPECT_EQ(answer->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(answer->get_header_value_count("Content-Type"), 1u);
    EXPECT_LT(answer->body.size(), first.size());
    EXPECT_EQ(Gunzip(answer->body), first) << "request " << request;
  }
  // The new text differs in length too, 3020 bytes against 5020.
  const std::string second = "export const b = 2;\n" + std::string(3000, ' ');
  std::ofstream(_folder / "app.js", std::ios::trunc) << second;
  auto changed = Fetch("/app.js", "gzip");
  ASSERT_TRUE(changed);
  EXPECT_EQ(Gunzip(changed->body), second);
}

TEST_F(KELPrefsFrameCompressedFilesTest, AFileGoesOutAsItIsWithoutGzipOfferedAndARangeIsOfItsBytes) {
  const std::string text = "body { margin: 0; }\n";
  std::ofstream(_folder / "style.css") << text;
  auto plain = Fetch("/style.css", "identity");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  EXPECT_EQ(plain->body, text);
  // Both ends of a range count, so 0-3 is the four bytes "body"; a range cut from the compressed
  // form would give gzip header bytes instead.
  auto range = _client->Get("/style.css", httplib::Headers{{"Accept-Encoding", "gzip"}, {"Range", "bytes=0-3"}});
  ASSERT_TRUE(range);
  EXPECT_EQ(range->status, 206);
  // The range is of the file's bytes (the server may still encode the part it sends).
  EXPECT_EQ(range->has_header("Content-Encoding") ? Gunzip(range->body) : range->body, "body");
}
