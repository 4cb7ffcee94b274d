//===- KELCAfrFormItemCheck.h - What a form item field refuses --*- C++ -*-===//
#pragma once

#include "KELCAfrFormItemField.h"
#include "KELIKnwParm.h"
#include "KELIKnwUnit.h"

/// The checks a user's change passes before a form item field takes it, as a
/// desktop field keeps its bounds: the value must be of the field's type, a
/// whole number where the field holds whole numbers, within the field's
/// minimum and maximum, 0 or 1 for a check box or a radio flag, one of the
/// choices of a list the user cannot edit, a position among the pictures of
/// a picture chooser. A refused change gives the reason the window shows
/// beside the field; the reasons are the messages of the catalog
/// "KELCAfrFormItem" (keys in the source's table), in English without it.
class KELCAfrFormItemCheck {
public:
  static constexpr const char *Catalog = "KELCAfrFormItem";

  /// Why `candidate` (a box of the field's type) cannot become the field's
  /// value; empty when it can.
  static KELUnicodeString RefusalOf(const KELCAfrFormItemField &field, KELBaseUnknown *candidate);
  /// The reason for `text` that the field cannot read as a value of its type.
  static KELUnicodeString NotAValue(const KELCAfrFormItemField &field, const KELUnicodeString &text);

  /// Reads what the user typed into a magnitude field: a number in
  /// `shownUnit`, or a number followed by the name of one of the
  /// magnitude's units ("12 mm", "0.5 in"). Gives the value in the base
  /// unit and an empty text, or the reason it is refused (no number, a unit
  /// of another magnitude, outside the parameter's range, the bounds then
  /// written in `shownUnit`).
  static KELUnicodeString ReadMagnitude(KELIKnwParm &parameter, KELIKnwUnit &shownUnit, const KELUnicodeString &text,
                                        double &baseValue);
  /// Why the base value `baseValue` lies outside the parameter's range, in
  /// `shownUnit`; empty inside it.
  static KELUnicodeString MagnitudeRefusal(KELIKnwParm &parameter, KELIKnwUnit &shownUnit, double baseValue);

  /// A number as a user writes it: no exponent for values from 1e-9 to
  /// 1e15, at most 15 significant digits, no trailing zeros.
  static KELUnicodeString PlainNumber(double value);
  /// A number as the user reads it: as PlainNumber, in the catalog
  /// language's form ("0,00001" in German).
  static KELUnicodeString ShownNumber(double value);
};
