//===- KELAfrAccentFolding.h - Accents folded for the search ------*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELUnicodeString.h"

#include <string>
#include <string_view>
#include <vector>

/// Makes texts comparable regardless of accents, umlauts and similar letters
/// of one user-interface language: each letter of the language's table is
/// replaced by its plain form ("ö" by "oe" in German, "œ" by "oe" in French,
/// "ё" by "е" in Russian). Languages without a table change nothing.
///
/// The search folds its text and every index record with the table of the
/// process, chosen once, at the first GetAccentCharacterFreeString; later
/// changes of the language are not seen.
class KELAfrAccentFolding {
public:
  /// The folding of `language` ("French", "Italian", "Spanish", "German",
  /// "Russian", compared exactly); any other name folds nothing.
  explicit KELAfrAccentFolding(const KELString &language);

  /// Folds `text` in place with the table of the process's user-interface language.
  static void GetAccentCharacterFreeString(KELUnicodeString &text);
  /// The folding of the process, built at its first use.
  static const KELAfrAccentFolding &OfProcess();
  /// Test support: forgets the table of the process, so the next use reads
  /// the language again; the table keeps its address, which the records and
  /// sessions of the process hold.
  static void ForgetProcessTable();
  /// This folding as it stands now: the table of the process read again
  /// after ForgetProcessTable, any other folding as it is.
  const KELAfrAccentFolding &Current() const;

  void Fold(KELUnicodeString &text) const;
  /// The folded form of UTF-8 `text`.
  std::string Folded(std::string_view text) const;
  /// The end of the run of ASCII bytes of `text` from `from`: no letter of a
  /// table lies in such a run.
  static std::size_t AsciiRunEnd(std::string_view text, std::size_t from);
  /// True when this language has a table.
  bool FoldsAnything() const { return !_letters.empty(); }

private:
  struct Replacement {
    char32_t letter;
    std::string_view plain;
  };
  /// The replacement of code point `letter`, or null.
  const std::string_view *PlainOf(char32_t letter) const;

  std::vector<Replacement> _letters;
};
