//===- KELCAfrRefusedValue.h - What a user is told of a value a field refuses -*- C++ -*-===//
#pragma once

#include "KELUnicodeString.h"

#include <optional>

/// The bounds and the kind of value a field takes, as the user sees them,
/// and the message that tells a user what to type instead of a refused
/// value, in the user-interface language (catalog "MePreferences", keys
/// "Refused.*"), naming the field.
class KELCAfrRefusedValue {
public:
  enum class Kind { WholeNumber, Number, Colour, Other };

  Kind kind = Kind::Other;
  std::optional<double> minimum;
  std::optional<double> maximum;
  /// The unit the bounds are shown in ("mm"); may be empty.
  KELUnicodeString unit;

  /// True when `value` lies outside the bounds.
  bool IsOutOfRange(double value) const;
  /// "<field>: enter a whole number between 1 and 100." and its kin, or
  /// "<field>: "<typed>" is not accepted." for a kind without a rule.
  KELUnicodeString Message(const KELUnicodeString &field, const KELUnicodeString &typed) const;
};
