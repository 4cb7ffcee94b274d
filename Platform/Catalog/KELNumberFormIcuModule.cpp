//===- KELNumberFormIcuModule.cpp - The ICU services of the number forms --===//
#include "KELNumberFormIcuModule.h"

#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {
// Writes the whole text or nothing: one longer than `room` gives 0, because a number cut short
// would read as another number. No terminating zero is added.
std::size_t Written(const icu::UnicodeString &text, char *out, std::size_t room) {
  std::string utf8;
  text.toUTF8String(utf8);
  if (utf8.empty() || utf8.size() > room)
    return 0;
  std::memcpy(out, utf8.data(), utf8.size());
  return utf8.size();
}

// The formatter of a locale, grouped or not, built once per thread: building
// one costs a hundred times more than formatting a number with it.
const icu::number::LocalizedNumberFormatter &FormatterOf(const char *locale, bool grouped) {
  using namespace icu::number;
  // One map per thread makes locking unnecessary. References to elements of a std::map survive
  // later insertions, so the returned formatter stays valid while the thread runs.
  thread_local std::map<std::pair<std::string, bool>, LocalizedNumberFormatter> formatters;
  auto key = std::make_pair(std::string(locale), grouped);
  auto found = formatters.find(key);
  if (found == formatters.end())
    found = formatters
                .emplace(key, NumberFormatter::withLocale(icu::Locale(locale))
                                  .precision(Precision::maxSignificantDigits(15))
                                  .grouping(grouped ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF))
                .first;
  return found->second;
}
} // namespace

extern "C" {
std::size_t KELNumberFormIcuFormat(const char *locale, double value, int grouped, char *out, std::size_t room) {
  UErrorCode status = U_ZERO_ERROR;
  // Both steps share `status`; ICU calls do nothing once it holds a failure, so one test at the
  // end covers both. With "de", 1234.5 becomes "1.234,5" grouped and "1234,5" ungrouped.
  icu::UnicodeString text = FormatterOf(locale, grouped != 0).formatDouble(value, status).toString(status);
  return U_SUCCESS(status) ? Written(text, out, room) : 0;
}

std::size_t KELNumberFormIcuSymbol(const char *locale, int grouping, char *out, std::size_t room) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(icu::Locale(locale), status);
  if (U_FAILURE(status))
    return 0;
  const icu::UnicodeString &symbol =
      symbols.getConstSymbol(grouping ? icu::DecimalFormatSymbols::kGroupingSeparatorSymbol
                                      : icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
  // The first character only, as the forms compare it.
  return Written(icu::UnicodeString(symbol.char32At(0)), out, room);
}

int KELNumberFormIcuRead(const char *locale, const char *text, std::size_t length, double *value) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(icu::Locale(locale), status));
  if (U_FAILURE(status))
    return 0;
  // Strict reading refuses misplaced grouping: in German "1.234" is 1234, but "12.34" is not
  // accepted.
  format->setLenient(false);
  icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text, static_cast<int32_t>(length)));
  icu::Formattable read;
  icu::ParsePosition position(0);
  format->parse(input, read, position);
  // ICU stops without an error at the first character it cannot use: "12abc" ends at index 2 of 5.
  // Only an end equal to the input's length, counted in UTF-16 units like the index, proves that
  // the whole text was read.
  if (position.getIndex() != input.length() || position.getErrorIndex() >= 0)
    return 0;
  double number = read.getDouble(status);
  // A text can parse and still give infinity; it is refused before `*value` is touched.
  if (U_FAILURE(status) || !std::isfinite(number))
    return 0;
  *value = number;
  return 1;
}
}
