//===- KELNumberForm.h - Numbers as a language writes them ------*- C++ -*-===//
#pragma once

#include "KELStatus.h"
#include "KELString.h"
#include "KELUnicodeString.h"

/// How the user-interface languages the catalogs hold write numbers: the
/// decimal separator and the grouping of thousands of each language's
/// locale. A number the user types is read in the language's form or in the
/// point form ("1.5"); a text that could mean two numbers is refused with
/// the reason, never read as one of them. What a caller stores is the number.
///
/// The reasons are messages of the catalog "KELNumberForm" in the
/// user-interface language (keys "Refusal.Empty", ".NotANumber",
/// ".Ambiguous", ".CommaGroupsThousands"), English where it lacks them.
class KELNumberForm {
public:
  static constexpr const char *Catalog = "KELNumberForm";

  /// The form of `language` (a catalog language name such as "German");
  /// nullptr for a language the table does not hold.
  static const KELNumberForm *Find(const KELString &language);
  /// The form of the catalogs' language; English for a language the table
  /// does not hold.
  static const KELNumberForm &Current();

  const char *GetLanguage() const { return _language; }
  /// The value in the language's form, without an exponent ("0,00001") and
  /// with at most 15 significant digits; thousands grouped only when
  /// `grouped`.
  KELUnicodeString Format(double value, bool grouped = false) const;
  /// Reads the whole (trimmed) text as a number; on refusal `value` is left
  /// alone and `reason` tells the user why: E_INVALIDARG for a text that is
  /// no number, E_FAIL for one that could mean two numbers, or one written
  /// with a decimal comma where the comma groups thousands.
  HRESULT Parse(const KELUnicodeString &text, double &value, KELUnicodeString &reason) const;

  /// Format and Parse as they are for every number and text other than a
  /// plain whole number (digits only, at most 15, and a sign), which is the
  /// same in every language of the table: those are written and read
  /// without ICU, so that a window showing only such numbers never loads
  /// ICU's services and data.
  KELUnicodeString FormatThroughIcu(double value, bool grouped = false) const;
  HRESULT ParseThroughIcu(const KELUnicodeString &text, double &value, KELUnicodeString &reason) const;

  KELNumberForm(const char *language, const char *locale) : _language(language), _locale(locale) {}

private:
  bool ReadInLanguage(const KELUnicodeString &text, double &value) const;
  KELUnicodeString DecimalSeparator() const;
  /// True when the language groups thousands with a comma.
  bool GroupsWithComma() const;

  const char *_language;
  const char *_locale;
};
