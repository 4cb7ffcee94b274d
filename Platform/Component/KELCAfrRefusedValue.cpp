//===- KELCAfrRefusedValue.cpp - What a user is told of a value a field refuses ===//
#include "KELCAfrRefusedValue.h"

#include "KELMsgCatalog.h"

namespace {
constexpr const char *kWindowCatalog = "MePreferences";

// A rule applies when the kind matches and each bound is present exactly as its flag says.
struct Rule {
  KELCAfrRefusedValue::Kind kind;
  bool minimum, maximum;
  const char *key;
  const char *english;
};

// One message per kind and per bounds known; /p1 is the field, /p2 and /p3 the bounds.
constexpr Rule kRules[] = {
    {KELCAfrRefusedValue::Kind::WholeNumber, true, true, "Refused.WholeNumberBetween",
     "/p1: enter a whole number between /p2 and /p3."},
    {KELCAfrRefusedValue::Kind::WholeNumber, true, false, "Refused.WholeNumberAtLeast",
     "/p1: enter a whole number of at least /p2."},
    {KELCAfrRefusedValue::Kind::WholeNumber, false, true, "Refused.WholeNumberAtMost",
     "/p1: enter a whole number of at most /p3."},
    {KELCAfrRefusedValue::Kind::WholeNumber, false, false, "Refused.WholeNumber", "/p1: enter a whole number."},
    {KELCAfrRefusedValue::Kind::Number, true, true, "Refused.NumberBetween", "/p1: enter a number between /p2 and /p3."},
    {KELCAfrRefusedValue::Kind::Number, true, false, "Refused.NumberAtLeast", "/p1: enter a number of at least /p2."},
    {KELCAfrRefusedValue::Kind::Number, false, true, "Refused.NumberAtMost", "/p1: enter a number of at most /p3."},
    {KELCAfrRefusedValue::Kind::Number, false, false, "Refused.Number", "/p1: enter a number."},
    {KELCAfrRefusedValue::Kind::Colour, false, false, "Refused.Colour", "/p1: enter a colour as #RRGGBB."},
};

// The message of `key` with its parameters; the English text, given the same
// parameters, when no catalog has it.
KELUnicodeString Told(const char *key, const char *english, const KELUnicodeString *params, int count) {
  // An absent message, not an empty one, brings in the English text.
  if (std::optional<KELUnicodeString> text = KELMsgCatalog::FindDisplayText(kWindowCatalog, key, params, count))
    return *text;
  KELUnicodeString message;
  KELMsg(english).BuildMessage(message, params, count);
  return message;
}

// Writes a bound with up to six significant digits and no trailing zeros: 100 with the unit "mm"
// becomes "100 mm", and 12.5 without a unit "12.5".
KELUnicodeString Bound(double value, const KELUnicodeString &unit) {
  KELUnicodeString text = KELUnicodeString::Format("%g", value);
  return unit.IsEmpty() ? text : text + KELUnicodeString(" ") + unit;
}
} // namespace

// The bounds themselves are inside: with 1 and 100, 100 passes and 101 does not. A bound that is
// not set refuses nothing.
bool KELCAfrRefusedValue::IsOutOfRange(double value) const {
  return (minimum && value < *minimum) || (maximum && value > *maximum);
}

KELUnicodeString KELCAfrRefusedValue::Message(const KELUnicodeString &field, const KELUnicodeString &typed) const {
  // The places are fixed, so a maximum is /p3 even when there is no minimum and /p2 is empty. The
  // "at most" texts depend on this.
  KELUnicodeString params[] = {field, minimum ? Bound(*minimum, unit) : KELUnicodeString(),
                               maximum ? Bound(*maximum, unit) : KELUnicodeString()};
  // A whole number with only a minimum of 1 matches the "at least" row and gives "<field>: enter a
  // whole number of at least 1."
  for (const Rule &rule : kRules)
    if (rule.kind == kind && rule.minimum == minimum.has_value() && rule.maximum == maximum.has_value())
      return Told(rule.key, rule.english, params, 3);
  // Reached for Kind::Other, and for a colour given a bound, as its only row has none. Here /p2 is
  // the typed text, not a minimum.
  KELUnicodeString other[] = {field, typed};
  return Told("Refused.Value", "/p1: \"/p2\" is not accepted.", other, 2);
}
