//===- KELUnicodeStringTest.cpp - Unicode text ----------------------------===//
#include "KELUnicodeString.h"

#include <gtest/gtest.h>

// Checks Unicode text built from UTF-8: case mapping, stripping of blanks, positions, invalid
// input and the way to 8-bit text and back. Lengths and positions are expected in characters, not
// bytes.
TEST(KELUnicodeString, CaseMappingOfAccentedAndCyrillicLetters) {
  struct Case {
    const char *text, *lower, *upper;
  };
  const Case cases[] = {
      {"Éléphant", "éléphant", "ÉLÉPHANT"},
      {"Größe", "größe", "GRÖẞE"}, // one character for one: "ß" becomes capital sharp s
      {"Настройки", "настройки", "НАСТРОЙКИ"},
      {"ÇA", "ça", "ÇA"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(KELUnicodeString(c.text).Lowered(), KELUnicodeString(c.lower)) << c.text;
    EXPECT_EQ(KELUnicodeString(c.text).ToUpper(), KELUnicodeString(c.upper)) << c.text;
  }
  EXPECT_TRUE(KELUnicodeString("ÉCRAN").IsEqualIgnoringCase("écran"));
}

TEST(KELUnicodeString, AllBlanksStripRemovesUnicodeSpacesToo) {
  // Holds a no-break space inside and an em space (U+2003) near the end. Stripping both ends
  // removes the em space but leaves the inner no-break space alone.
  KELUnicodeString text("  Taille\u00a0de  la\tpolice \u2003");
  EXPECT_EQ(text.Stripped(KELStripMode::AllBlanks), KELUnicodeString("Tailledelapolice"));
  EXPECT_EQ(text.Stripped(KELStripMode::BothEnds), KELUnicodeString("Taille\u00a0de  la\tpolice"));
}

// Plain ASCII text takes a shorter way through case mapping and stripping:
// the letters next to the alphabet's ends and the control characters that are
// no blanks come out as the Unicode way gives them.
TEST(KELUnicodeString, AsciiTextMapsAndStripsAsUnicodeTextDoes) {
  // The signs @, [, ` and { stand directly before A, after Z, before a and after z, so a range
  // check that is off by one would change them.
  EXPECT_EQ(KELUnicodeString("@AZ[`az{ Setting12.MaxFlag").Lowered(), KELUnicodeString("@az[`az{ setting12.maxflag"));
  EXPECT_EQ(KELUnicodeString("@AZ[`az{ Setting12.MaxFlag").ToUpper(), KELUnicodeString("@AZ[`AZ{ SETTING12.MAXFLAG"));
  EXPECT_TRUE(KELUnicodeString("Setting7").IsEqualIgnoringCase("SETTING7"));
  EXPECT_FALSE(KELUnicodeString("Setting7").IsEqualIgnoringCase("Setting7 "));
  // The bytes 1f and 1c are control characters but no blanks, so they stay in each mode. The
  // AllBlanks text is written in two pieces because a hex escape would otherwise take the letter b
  // as another digit.
  struct Case {
    KELStripMode mode;
    const char *stripped;
  } cases[] = {
      {KELStripMode::BothEnds, "a\x1f b\x1c"},
      {KELStripMode::Leading, "a\x1f b\x1c \t\n\v\f\r"},
      {KELStripMode::Trailing, " \t\n\v\f\ra\x1f b\x1c"},
      {KELStripMode::AllBlanks, "a\x1f"
                                "b\x1c"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELUnicodeString(" \t\n\v\f\ra\x1f b\x1c \t\n\v\f\r").Stripped(c.mode), KELUnicodeString(c.stripped))
        << static_cast<int>(c.mode);
  EXPECT_EQ(KELUnicodeString(" \t ").Stripped(), KELUnicodeString());
  // The explicit length carries the zero byte through; a plain C string would end at it.
  EXPECT_EQ(KELUnicodeString(std::string_view("a\0b", 3)).ConvertToUTF8(), std::string("a\0b", 3));
}

TEST(KELUnicodeString, PositionsCountCharacters) {
  KELUnicodeString text("Größe der Schrift");
  EXPECT_EQ(text.GetLengthInChar(), 17);
  // "Größe" and a space are 6 characters but 8 bytes in UTF-8, so a byte count would give 8.
  EXPECT_EQ(text.Search("der"), 6);
  EXPECT_EQ(text.SubString(0, 5), KELUnicodeString("Größe"));
  EXPECT_EQ(text.SubString(6, 3), KELUnicodeString("der"));
  EXPECT_EQ(text.Search("x"), -1);
}

TEST(KELUnicodeString, InvalidUtf8BecomesReplacementCharacters) {
  // The byte ff never occurs in valid UTF-8. It alone is replaced, so both neighbours survive and
  // the length is 3.
  KELUnicodeString text(std::string_view("a\xff"
                                         "b",
                                         3));
  EXPECT_EQ(text, KELUnicodeString("a\uFFFDb"));
  EXPECT_EQ(text.GetLengthInChar(), 3);
}

TEST(KELUnicodeString, RoundTripThroughEightBit) {
  KELUnicodeString text("Réglages 設定");
  EXPECT_EQ(KELUnicodeString(text.ConvertToChar()), text);
  KELUnicodeString replaced("a-b-c");
  // One-byte hyphens become three-byte dashes; the result counts replacements, not bytes.
  EXPECT_EQ(replaced.ReplaceAll("-", "—"), 2);
  EXPECT_EQ(replaced, KELUnicodeString("a—b—c"));
}
