//===- KELNumberForm.cpp - Numbers as a language writes them --------------===//
#include "KELNumberForm.h"

#include "KELCatalogPath.h"

#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>

#include <array>
#include <cmath>
#include <memory>
#include <regex>

namespace {
// The languages the catalogs hold, by their catalog folder name, and the
// locale whose number form each uses. A new language is one row.
const std::array<KELNumberForm, 6> &Forms() {
  static const std::array<KELNumberForm, 6> forms = {{
      {"English", "en"},
      {"French", "fr"},
      {"German", "de"},
      {"Spanish", "es"},
      {"Italian", "it"},
      {"Russian", "ru"},
  }};
  return forms;
}

icu::UnicodeString ToIcu(const KELUnicodeString &text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.ConvertToUTF8()));
}

KELUnicodeString FromIcu(const icu::UnicodeString &text) {
  std::string utf8;
  text.toUTF8String(utf8);
  return KELUnicodeString(std::string_view(utf8));
}

KELUnicodeString FromChar(char32_t c) { return FromIcu(icu::UnicodeString(static_cast<UChar32>(c))); }

// The point form: digits with at most one decimal point, no grouping.
bool ReadPointForm(const std::string &text, double &value) {
  static const std::regex pointForm(R"([+-]?(\d+(\.\d*)?|\.\d+))");
  if (!std::regex_match(text, pointForm))
    return false;
  value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value);
}

// A text of digits with one comma as its only separator: the decimal comma
// of another language.
bool IsCommaDecimal(const std::string &text) {
  static const std::regex commaForm(R"([+-]?\d*,\d+)");
  return std::regex_match(text, commaForm);
}

KELUnicodeString Quoted(const KELUnicodeString &text) {
  return KELUnicodeString("\xE2\x80\x9C") + text + KELUnicodeString("\xE2\x80\x9D");
}
} // namespace

const KELNumberForm *KELNumberForm::Find(const KELString &language) {
  for (const KELNumberForm &form : Forms())
    if (language == form._language)
      return &form;
  return nullptr;
}

const KELNumberForm &KELNumberForm::Current() {
  const KELNumberForm *form = Find(KELCatalogPath::GetLanguage());
  return form ? *form : Forms().front();
}

char32_t KELNumberForm::DecimalSeparator() const {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(icu::Locale(_locale), status);
  return U_SUCCESS(status) ? symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).char32At(0)
                           : U'.';
}

char32_t KELNumberForm::GroupSeparator() const {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(icu::Locale(_locale), status);
  return U_SUCCESS(status) ? symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).char32At(0)
                           : U',';
}

KELUnicodeString KELNumberForm::Format(double value, bool grouped) const {
  using namespace icu::number;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text = NumberFormatter::withLocale(icu::Locale(_locale))
                                .precision(Precision::maxSignificantDigits(15))
                                .grouping(grouped ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
                                .formatDouble(value, status)
                                .toString(status);
  return U_SUCCESS(status) ? FromIcu(text) : KELUnicodeString::Format("%.15g", value);
}

// ICU's strict reading in the language's form, of the whole text.
bool KELNumberForm::ReadInLanguage(const KELUnicodeString &text, double &value) const {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(icu::Locale(_locale), status));
  if (U_FAILURE(status))
    return false;
  format->setLenient(false);
  icu::UnicodeString input = ToIcu(text);
  icu::Formattable read;
  icu::ParsePosition position(0);
  format->parse(input, read, position);
  if (position.getIndex() != input.length() || position.getErrorIndex() >= 0)
    return false;
  double number = read.getDouble(status);
  if (U_FAILURE(status) || !std::isfinite(number))
    return false;
  value = number;
  return true;
}

HRESULT KELNumberForm::Parse(const KELUnicodeString &text, double &value, KELUnicodeString &reason) const {
  KELUnicodeString trimmed = text.Stripped();
  std::string utf8 = trimmed.ConvertToUTF8();
  if (utf8.empty()) {
    reason = KELUnicodeString("no number was typed");
    return E_INVALIDARG;
  }
  double inLanguage = 0, inPointForm = 0;
  bool readInLanguage = ReadInLanguage(trimmed, inLanguage);
  bool readInPointForm = ReadPointForm(utf8, inPointForm);
  if (readInLanguage && readInPointForm && inLanguage != inPointForm) {
    reason = Quoted(trimmed) + KELUnicodeString(" could be ") + Format(inLanguage) + KELUnicodeString(" or ") +
             Format(inPointForm) + KELUnicodeString(" in ") + KELUnicodeString(_language) +
             KELUnicodeString(": write it without the point, or with ") + FromChar(DecimalSeparator()) +
             KELUnicodeString(" for the decimals");
    return E_FAIL;
  }
  if (readInLanguage || readInPointForm) {
    value = readInLanguage ? inLanguage : inPointForm;
    return S_OK;
  }
  if (GroupSeparator() == U',' && IsCommaDecimal(utf8)) {
    reason = Quoted(trimmed) + KELUnicodeString(" is not a number in ") + KELUnicodeString(_language) +
             KELUnicodeString(": a comma groups thousands there; write the decimals after a point (") +
             KELUnicodeString(std::string_view(std::regex_replace(utf8, std::regex(","), "."))) + KELUnicodeString(")");
    return E_FAIL;
  }
  reason = Quoted(trimmed) + KELUnicodeString(" is not a number");
  return E_INVALIDARG;
}
