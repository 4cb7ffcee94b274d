//===- KELAfrNumberText.cpp - Texts of the numbers controls show ----------===//
#include "KELAfrNumberText.h"

#include "KELCLocale.h"
#include "NRV.h"

#include <clocale>
#include <cstdio>

char KELSysGetLocalDecimalChar() {
  const lconv *conventions = std::localeconv();
  return conventions && conventions->decimal_point && conventions->decimal_point[0] ? conventions->decimal_point[0]
                                                                                    : '.';
}

KELString KELAfrNumberText::FromInt(int value) { return KELString::Format("%d", value); }

KELString KELAfrNumberText::FromUInt(unsigned int value) { return KELString::Format("%u", value); }

KELString KELAfrNumberText::FromReal(double value, bool precise) {
  return precise ? KELString::Format("%0.9f", value) : KELString::Format("%g", value);
}

namespace {
// Reads `text` with the one conversion of `format` in the C locale; `value`
// stays as it is when nothing reads.
template <typename Number> bool Scan(const KELString &text, const char *format, Number &value) {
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
