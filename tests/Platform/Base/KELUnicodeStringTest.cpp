//===- KELUnicodeStringTest.cpp - Unicode text ----------------------------===//
#include "KELUnicodeString.h"

#include <gtest/gtest.h>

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
  KELUnicodeString text("  Taille\u00a0de  la\tpolice \u2003");
  EXPECT_EQ(text.Stripped(KELStripMode::AllBlanks), KELUnicodeString("Tailledelapolice"));
  EXPECT_EQ(text.Stripped(KELStripMode::BothEnds), KELUnicodeString("Taille\u00a0de  la\tpolice"));
}

TEST(KELUnicodeString, PositionsCountCharacters) {
  KELUnicodeString text("Größe der Schrift");
  EXPECT_EQ(text.GetLengthInChar(), 17);
  EXPECT_EQ(text.Search("der"), 6);
  EXPECT_EQ(text.SubString(0, 5), KELUnicodeString("Größe"));
  EXPECT_EQ(text.SubString(6, 3), KELUnicodeString("der"));
  EXPECT_EQ(text.Search("x"), -1);
}

TEST(KELUnicodeString, InvalidUtf8BecomesReplacementCharacters) {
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
  EXPECT_EQ(replaced.ReplaceAll("-", "—"), 2);
  EXPECT_EQ(replaced, KELUnicodeString("a—b—c"));
}
