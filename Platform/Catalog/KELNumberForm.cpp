//===- KELNumberForm.cpp - Numbers as a language writes them --------------===//
#include "KELNumberForm.h"

#include "KELCatalogPath.h"
#include "KELMsg.h"
#include "KELMsgCatalog.h"
#include "KELNumberFormIcu.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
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

// Whole numbers of at most 15 digits: exact as doubles, and written and
// read the same way in every language of the table.
constexpr int kPlainDigits = 15;
constexpr double kPlainLimit = 1e15;

// `value` as ICU writes it ungrouped, when it is a plain whole number ("-0",
// which ICU writes with its sign, is left to ICU).
std::optional<KELUnicodeString> PlainWhole(double value) {
  if (!(std::fabs(value) < kPlainLimit) || value != std::trunc(value) || (value == 0 && std::signbit(value)))
    return std::nullopt;
  char digits[24];
  const char *end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr;
  return KELUnicodeString(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// "12", "-7", "+3", "007": what every language reads as that whole number.
bool ReadPlainWhole(const std::string &text, double &value) {
  const std::size_t signs = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  const std::size_t digits = text.size() - signs;
  if (digits == 0 || digits > static_cast<std::size_t>(kPlainDigits) ||
      !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(signs), text.end(),
                   [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = std::strtod(text.c_str(), nullptr);
  return true;
}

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

// The reasons of a refusal, by message key of the catalog, with the English
// text for a catalog that lacks them. /p1 is always the text typed.
struct ReasonText {
  const char *key;
  const char *english;
};
constexpr ReasonText kEmpty{"Refusal.Empty", "no number was typed"};
constexpr ReasonText kNotANumber{"Refusal.NotANumber", "\xE2\x80\x9C/p1\xE2\x80\x9D is not a number"};
// /p2 and /p3 the two readings, /p4 the language, /p5 its decimal separator.
constexpr ReasonText kAmbiguous{"Refusal.Ambiguous", "\xE2\x80\x9C/p1\xE2\x80\x9D could be /p2 or /p3 in /p4: write "
                                                     "it without the point, or with /p5 for the decimals"};
// /p2 the language, /p3 the text with a point for the comma.
constexpr ReasonText kCommaGroupsThousands{"Refusal.CommaGroupsThousands",
                                           "\xE2\x80\x9C/p1\xE2\x80\x9D is not a number in /p2: a comma groups "
                                           "thousands there; write the decimals after a point (/p3)"};

// The reason in the user-interface language, else in English.
KELUnicodeString Say(const ReasonText &reason, std::initializer_list<KELUnicodeString> params) {
  int count = static_cast<int>(params.size());
  KELUnicodeString english;
  KELMsg(reason.english).BuildMessage(english, params.begin(), count);
  return KELMsgCatalog::BuildDisplayText(KELNumberForm::Catalog, reason.key, params.begin(), count, english);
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

KELUnicodeString KELNumberForm::DecimalSeparator() const {
  std::string symbol = KELNumberFormIcu::Symbol(_locale, false);
  return KELUnicodeString(std::string_view(symbol.empty() ? "." : symbol));
}

bool KELNumberForm::GroupsWithComma() const {
  std::string symbol = KELNumberFormIcu::Symbol(_locale, true);
  return symbol.empty() || symbol == ",";
}

KELUnicodeString KELNumberForm::Format(double value, bool grouped) const {
  // Below a thousand nothing is grouped.
  if (std::optional<KELUnicodeString> plain = PlainWhole(value); plain && (!grouped || std::fabs(value) < 1000))
    return *plain;
  return FormatThroughIcu(value, grouped);
}

KELUnicodeString KELNumberForm::FormatThroughIcu(double value, bool grouped) const {
  std::optional<std::string> text = KELNumberFormIcu::Format(_locale, value, grouped);
  return text ? KELUnicodeString(std::string_view(*text)) : KELUnicodeString::Format("%.15g", value);
}

// ICU's strict reading in the language's form, of the whole text.
bool KELNumberForm::ReadInLanguage(const KELUnicodeString &text, double &value) const {
  return KELNumberFormIcu::Read(_locale, text.ConvertToUTF8(), value);
}

HRESULT KELNumberForm::Parse(const KELUnicodeString &text, double &value, KELUnicodeString &reason) const {
  if (ReadPlainWhole(text.Stripped().ConvertToUTF8(), value))
    return S_OK;
  return ParseThroughIcu(text, value, reason);
}

HRESULT KELNumberForm::ParseThroughIcu(const KELUnicodeString &text, double &value, KELUnicodeString &reason) const {
  KELUnicodeString trimmed = text.Stripped();
  std::string utf8 = trimmed.ConvertToUTF8();
  if (utf8.empty()) {
    reason = Say(kEmpty, {});
    return E_INVALIDARG;
  }
  double inLanguage = 0, inPointForm = 0;
  bool readInLanguage = ReadInLanguage(trimmed, inLanguage);
  bool readInPointForm = ReadPointForm(utf8, inPointForm);
  KELUnicodeString language(_language);
  if (readInLanguage && readInPointForm && inLanguage != inPointForm) {
    reason = Say(kAmbiguous, {trimmed, Format(inLanguage), Format(inPointForm), language, DecimalSeparator()});
    return E_FAIL;
  }
  if (readInLanguage || readInPointForm) {
    value = readInLanguage ? inLanguage : inPointForm;
    return S_OK;
  }
  if (GroupsWithComma() && IsCommaDecimal(utf8)) {
    KELUnicodeString pointed(std::string_view(std::regex_replace(utf8, std::regex(","), ".")));
    reason = Say(kCommaGroupsThousands, {trimmed, language, pointed});
    return E_FAIL;
  }
  reason = Say(kNotANumber, {trimmed});
  return E_INVALIDARG;
}
