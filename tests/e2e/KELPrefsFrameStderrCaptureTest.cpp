//===- KELPrefsFrameStderrCaptureTest.cpp - What the library reports reaches the user -===//
#include "KELPrefsFrameStderrCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(KELPrefsFrameStderrCaptureTest, TextWrittenDuringTheCaptureIsCollectedAndPassedOn) {
  testing::internal::CaptureStderr();
  std::string collected;
  {
    KELPrefsFrameStderrCapture capture;
    std::fprintf(stderr, "cannot save \"%s\": %s\n", "/ro/FrameGeneral.KELSettings", "Read-only file system");
    std::cerr << "second line" << std::endl;
    collected = capture.Finish();
    EXPECT_EQ(capture.Finish(), collected) << "finishing twice gives the same text";
  }
  std::fprintf(stderr, "after\n");
  std::string passedOn = testing::internal::GetCapturedStderr();
  EXPECT_EQ(collected, "cannot save \"/ro/FrameGeneral.KELSettings\": Read-only file system\nsecond line\n");
  EXPECT_EQ(passedOn, collected + "after\n") << "the real standard error still gets everything, in order";
}

namespace {
/// Runs `body` in a child process whose /tmp is a full file system of its own;
/// the child's exit code: 0 when `body` held, 77 when such a /tmp cannot be
/// made here.
int WithFullTmp(const std::function<bool()> &body) {
  pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/tmp", "tmpfs", 0, "size=64k") != 0)
      ::_exit(77);
    std::FILE *filler = std::fopen("/tmp/filler", "w");
    std::string block(4096, 'x');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
} // namespace

// The messages travel in memory: a full /tmp loses none of them.
TEST(KELPrefsFrameStderrCaptureTest, MessagesReachTheUserWithTmpFull) {
  int code = WithFullTmp([] {
    KELPrefsFrameStderrCapture capture;
    std::fprintf(stderr, "cannot save repository \"FrameGeneral\": No space left on device\n");
    return capture.Finish() == "cannot save repository \"FrameGeneral\": No space left on device\n";
  });
  if (code == 77)
    GTEST_SKIP() << "no mount namespace for a full /tmp here";
  EXPECT_EQ(code, 0);
}

// When not even the channel can be made, the user hears that rather than nothing.
TEST(KELPrefsFrameStderrCaptureTest, ACaptureThatCannotStartSaysSo) {
  pid_t child = ::fork();
  if (child == 0) {
    rlimit none{3, 3};
    ::setrlimit(RLIMIT_NOFILE, &none);
    KELPrefsFrameStderrCapture capture;
    std::string text = capture.Finish();
    ::_exit(text.find("The library's messages could not be collected: ") == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
