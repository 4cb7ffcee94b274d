//===- KELRegularFileTest.cpp - Whole regular files, read bounded ---------===//
#include "KELRegularFile.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Checks that KELRegularFile reads a whole file into a string, up to a size limit, and refuses
// other kinds of file without blocking on them. Read reports a missing file as E_FAIL with a
// cause, while ReadIfPresent answers S_FALSE with an empty cause for what counts as absent. Both
// must clear the text on failure. The tests build FIFOs, sockets and symbolic links in a
// KELTempDir to cover the cases.
KELString PathOf(const KELTempDir &dir, const std::string &relative) {
  return KELString((dir.Path() / relative).string());
}

/// A listening Unix socket bound at `path`, its descriptor in `listening`.
void BindSocket(const std::filesystem::path &path, int &listening) {
  // Zeroed first, so the path copied in below is followed by a NUL.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socketPath = path.string();
  // The comparison is strict to leave room for that NUL in the fixed-size array.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
}
} // namespace

TEST(KELRegularFile, ReadsTheWholeFileAndBackslashPaths) {
  KELTempDir dir;
  std::string content(200 * 1024, 'x');
  // The length of 4 keeps the leading NUL; a plain C string would add nothing here.
  content += std::string("\0end", 4);
  dir.Write("a/big.bin", content);
  std::string text;
  KELString error;
  ASSERT_EQ(KELRegularFile::Read(KELString(dir.Path().string()) + "\\a\\big.bin", text, error), S_OK) << error.Str();
  EXPECT_EQ(text, content) << "every chunk is read, NUL bytes included";
  dir.Write("empty.txt", "");
  ASSERT_EQ(KELRegularFile::Read(PathOf(dir, "empty.txt"), text, error), S_OK);
  EXPECT_EQ(text, "");
}

TEST(KELRegularFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
  KELTempDir dir;
  ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
  int listening = -1;
  // An ASSERT inside BindSocket only leaves that function, so this wrapper is what stops the test
  // when the socket could not be made.
  ASSERT_NO_FATAL_FAILURE(BindSocket(dir.Path() / "sock", listening));
  dir.Write("folder/inside.txt", "x");
  dir.Write("big.txt", "0123456789");

  // The folder and the socket are refused with the system's own error text. The FIFO and /dev/null
  // are refused as not being regular files.
  struct Case {
    KELString path;
    std::size_t maxSize;
    std::string cause;
  } cases[] = {
      {PathOf(dir, "pipe"), KELRegularFile::DefaultMaxSize, "it is not a regular file"},
      {PathOf(dir, "sock"), KELRegularFile::DefaultMaxSize, "No such device or address"},
      {"/dev/null", KELRegularFile::DefaultMaxSize, "it is not a regular file"},
      {PathOf(dir, "folder"), KELRegularFile::DefaultMaxSize, "Is a directory"},
      {PathOf(dir, "missing.txt"), KELRegularFile::DefaultMaxSize, "No such file or directory"},
      {PathOf(dir, "big.txt"), 9, "the file is larger than 9 bytes"},
      {"", KELRegularFile::DefaultMaxSize, "no file name"},
  };
  for (const Case &c : cases) {
    // Old content in the string must be cleared even when the read fails.
    std::string text = "left over";
    KELString error;
    EXPECT_EQ(KELRegularFile::Read(c.path, text, error, c.maxSize), E_FAIL) << c.path.Str();
    EXPECT_EQ(text, "") << c.path.Str();
    // rfind from position 0 tests for a prefix, so the message may go on after the cause.
    EXPECT_EQ(error.Str().rfind(c.cause, 0), 0u) << c.path.Str() << ": " << error.Str();
  }
  ::close(listening);

  std::string text;
  KELString error;
  // The limit is inclusive: the 10 bytes of big.txt pass with a limit of 10 and fail above with 9.
  EXPECT_EQ(KELRegularFile::Read(PathOf(dir, "big.txt"), text, error, 10), S_OK) << "a file of the limit is read";
  EXPECT_EQ(text, "0123456789");
}

TEST(KELRegularFile, AFileWhoseStatusGivesNoSizeIsReadToItsEnd) {
  // The system's own files report a size of 0 and still hold text.
  std::string text;
  KELString error;
  ASSERT_EQ(KELRegularFile::Read("/proc/self/status", text, error), S_OK) << error.Str();
  EXPECT_NE(text.find("Name:"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n') << "the text is whole";
}

TEST(KELRegularFile, ReadIfPresentTellsAbsentFromUnreadable) {
  KELTempDir dir;
  dir.Write("file.txt", "content");
  dir.Write("folder/inside.txt", "x");
  dir.Write("big.txt", "0123456789");
  ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
  // This link points to itself, so resolving it can never reach a file.
  ASSERT_EQ(::symlink("loop", (dir.Path() / "loop").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (dir.Path() / "dangling").c_str()), 0);
  int listening = -1;
  ASSERT_NO_FATAL_FAILURE(BindSocket(dir.Path() / "sock", listening));

  // Besides a missing name, a folder, a path below a regular file, a looping link and a dangling
  // link all count as absent. A FIFO, a socket and a file over the limit exist but cannot be read,
  // so they give E_FAIL.
  struct Case {
    const char *relative;
    std::size_t maxSize;
    HRESULT status;
    std::string text;
    std::string cause;
  } cases[] = {
      {"file.txt", KELRegularFile::DefaultMaxSize, S_OK, "content", ""},
      {"big.txt", 10, S_OK, "0123456789", ""},
      {"missing.txt", KELRegularFile::DefaultMaxSize, S_FALSE, "", ""},
      {"folder", KELRegularFile::DefaultMaxSize, S_FALSE, "", ""},
      {"file.txt/below", KELRegularFile::DefaultMaxSize, S_FALSE, "", ""},
      {"loop", KELRegularFile::DefaultMaxSize, S_FALSE, "", ""},
      {"dangling", KELRegularFile::DefaultMaxSize, S_FALSE, "", ""},
      {"pipe", KELRegularFile::DefaultMaxSize, E_FAIL, "", "it is not a regular file"},
      {"sock", KELRegularFile::DefaultMaxSize, E_FAIL, "", "No such device or address"},
      {"big.txt", 9, E_FAIL, "", "the file is larger than 9 bytes"},
  };
  for (const Case &c : cases) {
    std::string text = "left over";
    // Filled beforehand to show that success and absence both clear the cause.
    KELString cause = "left over";
    EXPECT_EQ(KELRegularFile::ReadIfPresent((dir.Path() / c.relative).string(), text, cause, c.maxSize), c.status)
        << c.relative;
    EXPECT_EQ(text, c.text) << c.relative;
    // An empty expected cause is a prefix of any text, so the check after this one is needed to
    // prove that the cause is empty.
    EXPECT_EQ(cause.Str().rfind(c.cause, 0), 0u) << c.relative << ": " << cause.Str();
    if (c.cause.empty())
      EXPECT_EQ(cause, KELString()) << c.relative;
  }
  ::close(listening);
}
