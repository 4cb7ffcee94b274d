//===- KELAfrAccentFoldingTest.cpp - Accents folded for the search --------===//
#include "KELAfrAccentFolding.h"

#include "KELScopedVariables.h"

#include <gtest/gtest.h>

namespace {
struct FoldingCase {
  const char *language;
  const char *text;
  const char *folded;
};

std::string Fold(const char *language, const char *text) {
  KELUnicodeString folded(text);
  KELAfrAccentFolding(language).Fold(folded);
  return folded.ConvertToUTF8();
}
} // namespace

TEST(KELAfrAccentFolding, FoldsTheLettersOfTheLanguageOnly) {
  const FoldingCase cases[] = {
      {"German", "Größe", "Groesse"},
      {"German", "STRAẞE", "STRASSE"},
      {"German", "Übermäßig", "Uebermaessig"},
      {"German", "Préférences", "Préférences"},
      {"French", "Préférences", "Preferences"},
      {"French", "cœur", "coeur"},
      {"French", "Größe", "Große"},
      {"Russian", "ёлка", "елка"},
      {"Russian", "ЁЛКА", "ЕЛКА"},
      {"Russian", "Préférences", "Préférences"},
      {"Italian", "Perché Più", "Perche Piu"},
      {"Spanish", "Añadir Línea", "Anadir Linea"},
      {"English", "Préférences Größe ёлка", "Préférences Größe ёлка"},
      {"", "Préférences", "Préférences"},
      {"german", "Größe", "Größe"},
      {"German", "", ""},
  };
  for (const FoldingCase &c : cases)
    EXPECT_EQ(Fold(c.language, c.text), c.folded) << c.language << ": " << c.text;
}

// Every letter of every table, in table order, against its replacement: a
// letter missing or mistyped in a table shows here.
TEST(KELAfrAccentFolding, EveryLetterOfEachTableHasItsReplacement) {
  const FoldingCase tables[] = {
      {"French", "àâäçéèêëîïôöûùüÿæœÀÂÄÇÉÈÊËÏÎÔÖÙÛÜŸÆŒ", "aaaceeeeiioouuuyaeoeAAACEEEEIIOOUUUYAEOE"},
      {"Italian", "àèéìòùÀÈÉÌÒÙ", "aeeiouAEEIOU"},
      {"Spanish", "áéíóúüñÁÉÍÓÚÜÑ", "aeiouunAEIOUUN"},
      {"German", "äöüßÄÖÜẞ", "aeoeuessAeOeUeSS"},
      {"Russian", "ёЁ", "еЕ"},
  };
  for (const FoldingCase &table : tables)
    EXPECT_EQ(Fold(table.language, table.text), table.folded) << table.language;
  // Letters close to the tables' stay: the Italian table has no "â", the German no "é".
  EXPECT_EQ(Fold("Italian", "âç"), "âç");
  EXPECT_EQ(Fold("German", "éñ"), "éñ");
}

TEST(KELAfrAccentFolding, LeavesTextWithoutTableLettersByteForByte) {
  // A replacement character from invalid input and letters of other scripts pass unchanged.
  EXPECT_EQ(Fold("French", "a\xEF\xBF\xBD"
                           "b 日本 ё"),
            "a\xEF\xBF\xBD"
            "b 日本 ё");
}

// The table of the process is chosen at its first use, an empty text included,
// and a later change of language is not seen.
TEST(KELAfrAccentFolding, TheProcessTableIsChosenOnceAtFirstUse) {
  KELAfrAccentFolding::ForgetProcessTable();
  {
    KELScopedVariables german({{"KELUILanguage", "German"}});
    KELUnicodeString empty;
    KELAfrAccentFolding::GetAccentCharacterFreeString(empty);
    EXPECT_TRUE(empty.IsEmpty());
  }
  KELScopedVariables french({{"KELUILanguage", "French"}});
  KELUnicodeString text("Größe cœur");
  KELAfrAccentFolding::GetAccentCharacterFreeString(text);
  EXPECT_EQ(text, KELUnicodeString("Groesse cœur"));
  KELAfrAccentFolding::ForgetProcessTable();
}
