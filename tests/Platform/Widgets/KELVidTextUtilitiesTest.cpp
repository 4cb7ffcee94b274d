//===- KELVidTextUtilitiesTest.cpp - Text measurement ---------------------===//
#include "KELVidTextUtilities.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Measures short texts in the default font and checks width, line height, line breaks and the
// estimate used when no font can be loaded. The font is shared state: SetDefaultFont replaces it
// for whatever is measured afterwards. The two tests that change it therefore set the default file
// and size again before they end, or tests run after them would measure with the wrong metrics.
float Width(const char *text) { return KELVidTextUtilities::GetDefaultStringSize(text).x; }

TEST(KELVidTextUtilities, MeasuresWithTheDefaultFontMetrics) {
  ASSERT_TRUE(std::filesystem::exists(KELVidTextUtilities::DefaultFontFile)) << "the font package is part of the setup";
  EXPECT_TRUE(KELVidTextUtilities::IsUsingFontMetrics());
  EXPECT_GT(Width("WWW"), Width("iii") * 2.0f);
  EXPECT_GT(Width("Display settings"), Width("Display"));
  EXPECT_FLOAT_EQ(Width("WWW"), 3.0f * Width("W")); // advances add up, no kerning
  // A 12 pixel font: a capital W is about one pixel size wide, an i a few pixels.
  EXPECT_GT(Width("W"), 9.0f);
  EXPECT_LT(Width("W"), 14.0f);
  EXPECT_LT(Width("i"), 5.0f);
}

TEST(KELVidTextUtilities, AnEmptyTextHasNoWidthButALineHeight) {
  KELMathPoint2Df empty = KELVidTextUtilities::GetDefaultStringSize("");
  KELMathPoint2Df word = KELVidTextUtilities::GetDefaultStringSize("Grid");
  EXPECT_EQ(empty.x, 0.0f);
  EXPECT_GT(empty.y, 12.0f);
  EXPECT_LT(empty.y, 18.0f);
  EXPECT_EQ(empty.y, word.y);
}

TEST(KELVidTextUtilities, MeasuresCharactersNotBytesAndEachLine) {
  EXPECT_GT(Width("é"), 0.0f);
  // In UTF-8 this letter takes two bytes. Measured byte by byte it would count as two advances, so
  // the width of two e's is the upper bound.
  EXPECT_LT(Width("é"), Width("ee"));
  KELMathPoint2Df twoLines = KELVidTextUtilities::GetDefaultStringSize("Colours\nand fonts");
  // The widest line gives the width, and the number of lines times the line height gives the
  // height.
  EXPECT_FLOAT_EQ(twoLines.x, Width("and fonts"));
  EXPECT_FLOAT_EQ(twoLines.y, 2.0f * KELVidTextUtilities::GetDefaultStringSize("x").y);
}

TEST(KELVidTextUtilities, AFontThatCannotBeLoadedGivesAnEstimateAndAMessage) {
  KELTempDir folder;
  std::string notAFont = folder.Write("Broken.ttf", "this is no font").string();
  for (const std::string &file : {std::string("/nonexistent/Missing.ttf"), notAFont}) {
    // The message goes to standard output, so capturing has to start before the load.
    testing::internal::CaptureStdout();
    bool loaded = KELVidTextUtilities::SetDefaultFont(file, 12);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(loaded) << file;
    EXPECT_NE(printed.find(file), std::string::npos) << printed;
    EXPECT_FALSE(KELVidTextUtilities::IsUsingFontMetrics());
    EXPECT_EQ(KELVidTextUtilities::GetDefaultStringSize("abcd").x, 28.0f); // 7 pixels a character
    EXPECT_EQ(KELVidTextUtilities::GetDefaultStringSize("").x, 0.0f);
    EXPECT_EQ(KELVidTextUtilities::GetDefaultStringSize("").y, 15.0f);
  }
  ASSERT_TRUE(
      KELVidTextUtilities::SetDefaultFont(KELVidTextUtilities::DefaultFontFile, KELVidTextUtilities::DefaultPixelSize));
  EXPECT_TRUE(KELVidTextUtilities::IsUsingFontMetrics());
}

TEST(KELVidTextUtilities, ALargerPixelSizeMeasuresLarger) {
  // Taken before the font changes. The next size, 24, is twice the default of 12, hence the factor
  // 2 in the last check.
  float normal = Width("Preferences");
  ASSERT_TRUE(KELVidTextUtilities::SetDefaultFont(KELVidTextUtilities::DefaultFontFile, 24));
  float doubled = Width("Preferences");
  ASSERT_TRUE(
      KELVidTextUtilities::SetDefaultFont(KELVidTextUtilities::DefaultFontFile, KELVidTextUtilities::DefaultPixelSize));
  EXPECT_NEAR(doubled, 2.0f * normal, 0.5f);
}
} // namespace
