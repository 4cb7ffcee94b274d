//===- KELGoldenFileTest.cpp - Outputs compared with checked-in files ------===//
#include "KELGoldenFile.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
std::string Numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i)
    text += "line " + std::to_string(i) + "\n";
  return text;
}
} // namespace

TEST(KELGoldenFile, ADiffShowsEachChangeWithItsContextAndLineNumbers) {
  struct Case {
    const char *what;
    std::string expected, actual, diff;
  };
  const Case cases[] = {
      {"a changed line", "a\nb\nc\n", "a\nB\nc\n", "--- g\n+++ o\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
      {"a line added at the end", "a\nb\n", "a\nb\nc\n", "--- g\n+++ o\n@@ -1,2 +1,3 @@\n a\n b\n+c\n"},
      {"from nothing", "", "x\n", "--- g\n+++ o\n@@ -0,0 +1,1 @@\n+x\n"},
      {"two changes far apart make two hunks", Numbered(1, 20),
       "line 1\nLINE 2\n" + Numbered(3, 18) + "LINE 19\nline 20\n",
       "--- g\n+++ o\n@@ -1,5 +1,5 @@\n line 1\n-line 2\n+LINE 2\n line 3\n line 4\n line 5\n"
       "@@ -16,5 +16,5 @@\n line 16\n line 17\n line 18\n-line 19\n+LINE 19\n line 20\n"},
      {"only the last line feed", "a\n", "a", "--- g\n+++ o\n(the texts differ only in their last line feed)\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELGoldenFile::UnifiedDiff(c.expected, c.actual, "g", "o"), c.diff) << c.what;
  EXPECT_EQ(KELGoldenFile::UnifiedDiff("same\n", "same\n", "g", "o"), "");
}

TEST(KELGoldenFile, AMismatchFailsWithTheDiffAndAMatchPasses) {
  KELTempDir folder;
  auto golden = folder.Write("out.xml", "<a>\n  <b/>\n</a>\n");
  EXPECT_TRUE(KELGoldenFile::Matches("<a>\n  <b/>\n</a>\n", golden));

  ::testing::AssertionResult mismatch = KELGoldenFile::Matches("<a>\n  <c/>\n</a>\n", golden);
  ASSERT_FALSE(mismatch);
  std::string message = mismatch.message();
  // The removed line comes directly before the added one, so this text also pins their order.
  EXPECT_NE(message.find("-  <b/>\n+  <c/>\n"), std::string::npos) << message;
  EXPECT_NE(message.find(golden.string()), std::string::npos) << message;

  ::testing::AssertionResult missing = KELGoldenFile::Matches("x", folder.Path() / "none.xml");
  ASSERT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("no golden file"), std::string::npos);
}

TEST(KELGoldenFile, TheUpdateSwitchRewritesTheFile) {
  KELTempDir folder;
  auto golden = folder.Write("out.txt", "old\n");
  setenv("KEL_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(KELGoldenFile::Matches("new\n", golden));
  // The variable belongs to the whole process: left set, it would make the last check below
  // rewrite the file instead of comparing it, and do the same to later tests.
  unsetenv("KEL_UPDATE_GOLDEN");
  EXPECT_EQ(folder.Read("out.txt"), "new\n");
  EXPECT_TRUE(KELGoldenFile::Matches("new\n", golden));
}
