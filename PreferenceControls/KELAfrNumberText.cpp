//===- KELAfrNumberText.cpp - Texts of the numbers controls show ----------===//
#include "KELAfrNumberText.h"

#include "KELCLocale.h"
#include "NRV.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <string_view>
#include <system_error>

char KELSysGetLocalDecimalChar() {
  const lconv *conventions = std::localeconv();
  return conventions && conventions->decimal_point && conventions->decimal_point[0] ? conventions->decimal_point[0]
                                                                                    : '.';
}

namespace {
// Each number is written once, straight into its text, as printf writes it
// in the C locale: what the formats in this file's header name.
template <typename... Style> KELString Written(auto value, Style... style) {
  // Room for any double in fixed notation with nine decimals.
  char text[512];
  std::to_chars_result written = std::to_chars(text, text + sizeof text, value, style...);
  return written.ec == std::errc() ? KELString(std::string_view(text, static_cast<std::size_t>(written.ptr - text)))
                                   : KELString();
}
} // namespace

KELString KELAfrNumberText::FromInt(int value) { return Written(value); }

KELString KELAfrNumberText::FromUInt(unsigned int value) { return Written(value); }

KELString KELAfrNumberText::FromReal(double value, bool precise) {
  return precise ? Written(value, std::chars_format::fixed, 9) : Written(value, std::chars_format::general, 6);
}

namespace {
// Reads `text` with the one conversion of `format` in the C locale; `value`
// stays as it is when nothing reads.
template <typename Number> bool Scan(const KELString &text, const char *format, Number &value) {
  // An empty text reads nothing, without switching the locale to find it out.
  if (text.IsEmpty())
    return false;
  KELCLocale cLocale;
  Number read = 0;
  if (std::sscanf(text.ConvertToChar(), format, &read) != 1)
    return false;
  value = read;
  return true;
}
} // namespace

bool KELAfrNumberText::ReadInt(const KELString &text, int &value) { return Scan(text, "%d", value); }

bool KELAfrNumberText::ReadUInt(const KELString &text, unsigned int &value) { return Scan(text, "%u", value); }

bool KELAfrNumberText::ReadInt64(const KELString &text, long long &value) { return Scan(text, "%lld", value); }

bool KELAfrNumberText::ReadReal(const KELString &text, double &value) {
  if (SUCCEEDED(NRV::ConvertToNumEx(text.ConvertToChar(), value)))
    return true;
  return Scan(text, "%le", value);
}

KELString KELAfrNumberText::Normalise(const KELString &text) {
  if (text.IsEmpty())
    return text;
  double unused = 0;
  if (SUCCEEDED(NRV::ConvertToNumEx(text.ConvertToChar(), unused)))
    return text;
  KELString normalised = text;
  if (normalised.Search(",") > 0)
    normalised.ReplaceAll(",", ".");
  else if (normalised.Search("'") > 0)
    normalised.ReplaceAll("'", ".");
  return normalised;
}

KELString KELAfrNumberText::DotDecimal(const KELString &text) {
  char separator = KELSysGetLocalDecimalChar();
  if (separator == '.')
    return text;
  KELString dotted = text;
  dotted.ReplaceAll(std::string_view(&separator, 1), ".");
  return dotted;
}
