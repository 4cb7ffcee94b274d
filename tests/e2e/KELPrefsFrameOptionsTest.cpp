//===- KELPrefsFrameOptionsTest.cpp - How the host sets up the platform -----===//
#include "KELPrefsFrameOptions.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
mode_t ModeOf(const std::filesystem::path &path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}
} // namespace

// The folders --settings creates hold one user's settings: 0700 whatever the
// umask, while a folder already there keeps its mode. Run in a child, since
// the options configure the process's settings store.
TEST(KELPrefsFrameOptionsTest, TheSettingsFoldersCreatedAreTheUsersAlone) {
  KELTempDir root;
  std::filesystem::create_directories(root.Path() / "kept");
  std::filesystem::permissions(root.Path() / "kept", std::filesystem::perms(0755));
  pid_t child = ::fork();
  if (child == 0) {
    ::umask(022);
    KELPrefsFrameOptions options;
    options.userSettings = (root.Path() / "kept" / "new" / "settings").string();
    std::string error;
    ::_exit(options.Apply(error) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ModeOf(root.Path() / "kept" / "new"), 0700u);
  EXPECT_EQ(ModeOf(root.Path() / "kept" / "new" / "settings"), 0700u);
  EXPECT_EQ(ModeOf(root.Path() / "kept"), 0755u);
}
