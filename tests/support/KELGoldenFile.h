//===- KELGoldenFile.h - Whole outputs compared with checked-in files -*- C++ -*-===//
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

/// Compares a whole output with a checked-in file. A mismatch fails with a
/// unified diff from the checked-in text to the output, so the review shows
/// what changed. With the environment variable "KEL_UPDATE_GOLDEN" set to 1
/// the file is rewritten with the output instead (and the comparison passes),
/// for refreshing the files after an intended change.
class KELGoldenFile {
public:
  /// Lines of context around each change of a diff.
  static constexpr int kContextLines = 3;

  /// Success when `actual` is the content of `golden`, byte for byte.
  static ::testing::AssertionResult Matches(const std::string &actual, const std::filesystem::path &golden);

  /// The unified diff that turns `expected` into `actual`, with `expectedName`
  /// and `actualName` in its header; empty when the texts are equal.
  static std::string UnifiedDiff(const std::string &expected, const std::string &actual,
                                 const std::string &expectedName, const std::string &actualName);
};
