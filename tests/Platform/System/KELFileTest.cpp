//===- KELFileTest.cpp - Files opened by handle ---------------------------===//
#include "KELFile.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {
// Exercises files that are opened, used and closed through an unsigned integer handle, where 0
// stands for no handle. Open fills in the handle, the other calls take it, and Close ends its
// life, after which each call with it gives E_INVALIDARG. What was written is checked with
// KELTempDir::Read after closing, which keeps the check independent of KELFile's own reading. The
// failure cases separate a mode that is not accepted, E_INVALIDARG, from a path that cannot be
// opened, E_FAIL.
KELString PathOf(const KELTempDir &dir, const std::string &relative) {
  return KELString((dir.Path() / relative).string());
}
} // namespace

TEST(KELFile, WritesThroughAHandleAndReadsItBack) {
  KELTempDir dir;
  unsigned int handle = 0;
  ASSERT_EQ(KELFile::Open(PathOf(dir, "index.txt"), "w", handle), S_OK);
  EXPECT_NE(handle, 0u);
  EXPECT_EQ(KELFile::PutString(handle, "SystemPath=a.xml@#@"), S_OK);
  // PutString wrote 19 characters and these 3 bytes make 22. The length is passed because a NUL in
  // the middle would end a C string after "\n".
  EXPECT_EQ(KELFile::Write(handle, "\n\0x", 3), S_OK) << "bytes are written as given, NUL included";
  std::int64_t size = 0;
  EXPECT_EQ(KELFile::GetSize(handle, size), S_OK);
  EXPECT_EQ(size, 22) << "the size counts what was written and not yet flushed";
  EXPECT_EQ(KELFile::Flush(handle), S_OK);
  EXPECT_EQ(KELFile::Close(handle), S_OK);
  // The explicit length keeps the NUL and the "x" after it in the expected string.
  EXPECT_EQ(dir.Read("index.txt"), std::string("SystemPath=a.xml@#@\n\0x", 22));

  ASSERT_EQ(KELFile::Open(PathOf(dir, "index.txt"), "r", handle), S_OK);
  char buffer[64] = {};
  std::size_t read = 0;
  EXPECT_EQ(KELFile::Read(handle, buffer, 10, read), S_OK);
  EXPECT_EQ(read, 10u);
  // The second read asks for 54 bytes but gets the 12 that remain of 22, so a short count is a
  // success and not an error.
  EXPECT_EQ(KELFile::Read(handle, buffer + 10, sizeof buffer - 10, read), S_OK);
  EXPECT_EQ(read, 12u);
  EXPECT_EQ(std::string(buffer, 22), std::string("SystemPath=a.xml@#@\n\0x", 22));
  // Reading at the end is also S_OK; a reader has to recognise the end by the count of 0.
  EXPECT_EQ(KELFile::Read(handle, buffer, sizeof buffer, read), S_OK);
  EXPECT_EQ(read, 0u) << "at the end";
  EXPECT_EQ(KELFile::Close(handle), S_OK);
}

TEST(KELFile, AppendAndBackslashPaths) {
  KELTempDir dir;
  dir.Write("logs/run.txt", "first\n");
  unsigned int handle = 0;
  ASSERT_EQ(KELFile::Open(KELString(dir.Path().string()) + "\\logs\\run.txt", "a", handle), S_OK);
  EXPECT_EQ(KELFile::PutString(handle, "second\n"), S_OK);
  EXPECT_EQ(KELFile::Close(handle), S_OK);
  EXPECT_EQ(dir.Read("logs/run.txt"), "first\nsecond\n");
}

TEST(KELFile, FailuresLeaveNoHandleAndStaleHandlesAreRefused) {
  KELTempDir dir;
  dir.Write("folder/file.txt", "x");
  struct Case {
    std::string path;
    const char *mode;
    HRESULT expected;
  } cases[] = {
      {"absent.txt", "r", E_FAIL},
      {"no/such/folder/out.txt", "w", E_FAIL},
      {"folder", "r", E_FAIL},
      {"", "w", E_FAIL},
      {"folder/file.txt", "rw", E_INVALIDARG},
      {"folder/file.txt", "x", E_INVALIDARG},
      {"folder/file.txt", nullptr, E_INVALIDARG},
  };
  for (const Case &c : cases) {
    // Starting from 99 shows that a failed Open itself sets the handle to 0.
    unsigned int handle = 99;
    // PathOf would turn an empty name into the temporary folder's path, so the empty case is built
    // apart to reach Open as an empty path.
    KELString path = c.path.empty() ? KELString() : PathOf(dir, c.path);
    EXPECT_EQ(KELFile::Open(path, c.mode, handle), c.expected) << c.path << " " << (c.mode ? c.mode : "null");
    EXPECT_EQ(handle, 0u);
  }

  unsigned int handle = 0;
  ASSERT_EQ(KELFile::Open(PathOf(dir, "folder/file.txt"), "rb", handle), S_OK);
  ASSERT_EQ(KELFile::Close(handle), S_OK);
  char buffer[4];
  // Starting from 7 shows that a refused Read still resets the count to 0.
  std::size_t read = 7;
  std::int64_t size = 0;
  EXPECT_EQ(KELFile::Read(handle, buffer, sizeof buffer, read), E_INVALIDARG);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(KELFile::PutString(handle, "x"), E_INVALIDARG);
  EXPECT_EQ(KELFile::Flush(handle), E_INVALIDARG);
  EXPECT_EQ(KELFile::GetSize(handle, size), E_INVALIDARG);
  EXPECT_EQ(KELFile::Close(handle), E_INVALIDARG) << "a handle closes once";
  EXPECT_EQ(KELFile::Close(0), E_INVALIDARG);
  // The refused PutString must not have reached the file.
  EXPECT_EQ(dir.Read("folder/file.txt"), "x");
}

TEST(KELFile, EachOpenGetsItsOwnHandle) {
  KELTempDir dir;
  unsigned int first = 0, second = 0;
  ASSERT_EQ(KELFile::Open(PathOf(dir, "a.txt"), "w", first), S_OK);
  ASSERT_EQ(KELFile::Open(PathOf(dir, "b.txt"), "w", second), S_OK);
  // Both files are open at once here, so their handles must differ for the writes to land in the
  // right file.
  EXPECT_NE(first, second);
  EXPECT_EQ(KELFile::PutString(first, "to a"), S_OK);
  EXPECT_EQ(KELFile::PutString(second, "to b"), S_OK);
  EXPECT_EQ(KELFile::Close(first), S_OK);
  EXPECT_EQ(KELFile::PutString(second, "!"), S_OK) << "closing one leaves the other open";
  EXPECT_EQ(KELFile::Close(second), S_OK);
  EXPECT_EQ(dir.Read("a.txt"), "to a");
  EXPECT_EQ(dir.Read("b.txt"), "to b!");
}

// A FIFO named as a file is refused in every mode without waiting for a
// writer or a reader (a blocked open would hang the window's thread).
TEST(KELFile, AFifoIsRefusedInEveryModeWithoutWaiting) {
  KELTempDir dir;
  std::string fifo = (dir.Path() / "Piped.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const char *mode : {"r", "w", "a", "r+", "w+", "a+"}) {
    // A nonzero start shows that the refusal clears the handle in every mode.
    unsigned int handle = 7;
    EXPECT_EQ(KELFile::Open(KELString(fifo), mode, handle), E_FAIL) << mode;
    EXPECT_EQ(handle, 0u) << mode;
  }
  // The write modes must not replace the FIFO with a regular file either.
  EXPECT_TRUE(std::filesystem::exists(fifo)) << "the FIFO stays as it was";
}
