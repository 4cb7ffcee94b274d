//===- KELStringTest.cpp - 8-bit text -------------------------------------===//
#include "KELString.h"

#include <gtest/gtest.h>

#include <clocale>

// Checks 8-bit text: searching and cutting by position from 0, replacing, stripping blanks,
// comparing without case, splitting, and formatting numbers.
TEST(KELString, SearchAndSubString) {
  KELString path("MainPreferences\\General\\Display");
  // "MainPreferences" fills positions 0 to 14, so the first backslash is at 15; "General" fills 16
  // to 22 and the second is at 23.
  EXPECT_EQ(path.Search("\\"), 15);
  EXPECT_EQ(path.Search("\\", 16), 23);
  EXPECT_EQ(path.SearchLast("\\"), 23);
  EXPECT_EQ(path.Search("Missing"), -1);
  // A start past the end finds nothing, and SubString from there gives an empty text.
  EXPECT_EQ(path.Search("x", 999), -1);
  EXPECT_EQ(path.SubString(16, 7), KELString("General"));
  EXPECT_EQ(path.SubString(24), KELString("Display"));
  EXPECT_EQ(path.SubString(500), KELString());
}

TEST(KELString, ReplaceOneAndAllNeverRescansInsertedText) {
  KELString text("a.b.c");
  EXPECT_EQ(text.ReplaceSubString(".", "::"), 1);
  EXPECT_EQ(text, KELString("a::b.c"));
  KELString loop("aaa");
  // Each of the three letters becomes two, giving six. Scanning the inserted text again would
  // never end.
  EXPECT_EQ(loop.ReplaceAll("a", "aa"), 3);
  EXPECT_EQ(loop, KELString("aaaaaa"));
  EXPECT_EQ(loop.ReplaceAll("", "x"), 0);
}

TEST(KELString, StripModes) {
  struct Case {
    KELStripMode mode;
    const char *expected;
  };
  const Case cases[] = {
      {KELStripMode::Leading, "a b \t"},
      {KELStripMode::Trailing, " \n a b"},
      {KELStripMode::BothEnds, "a b"},
      {KELStripMode::AllBlanks, "ab"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELString(" \n a b \t").Stripped(c.mode), KELString(c.expected)) << static_cast<int>(c.mode);
}

TEST(KELString, CaseAndSplit) {
  EXPECT_TRUE(KELString("Display").IsEqualIgnoringCase("DISPLAY"));
  EXPECT_FALSE(KELString("Display").IsEqualIgnoringCase("Displa"));
  // Two separators in a row enclose an empty piece, which is kept.
  KELListValKELString pieces = KELString("a;;b").Split(';');
  ASSERT_EQ(pieces.Size(), 3);
  EXPECT_EQ(pieces[1], KELString("a"));
  EXPECT_EQ(pieces[2], KELString(""));
  EXPECT_EQ(pieces[3], KELString("b"));
}

TEST(KELString, FormatIgnoresTheProcessLocale) {
  const char *previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because the next setlocale call may overwrite the text that previous points to.
  std::string saved = previous ? previous : "C";
  // A locale with a decimal comma, when the machine has one; the test holds either way.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(KELString::Format("%0.9f", 0.5), KELString("0.500000000"));
  EXPECT_EQ(KELString::Format("%g|%d|%u", 2.5, -3, 7u), KELString("2.5|-3|7"));
  std::setlocale(LC_NUMERIC, saved.c_str());
}
