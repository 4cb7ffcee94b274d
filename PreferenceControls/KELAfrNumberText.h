//===- KELAfrNumberText.h - Texts of the numbers controls show -*- C++ -*-===//
#pragma once

#include "KELString.h"

/// The decimal separator of the process locale ('.' in the "C" locale).
char KELSysGetLocalDecimalChar();

/// The number texts of the preference controls. Integers are written with
/// "%d" or "%u" and reals with "%0.9f" (precise) or "%g"; reals are read
/// with NRV::ConvertToNumEx, falling back to what "%le" reads at the start
/// of the text. Every text has a decimal point, whatever the process locale.
class KELAfrNumberText {
public:
  static KELString FromInt(int value);
  static KELString FromUInt(unsigned int value);
  /// "%0.9f" when `precise`, else "%g".
  static KELString FromReal(double value, bool precise);

  /// Reads an integer as "%d" does; false (and `value` untouched) when the
  /// text does not start with one.
  static bool ReadInt(const KELString &text, int &value);
  /// Reads an unsigned integer as "%u" does (a negative text wraps).
  static bool ReadUInt(const KELString &text, unsigned int &value);
  /// Reads a 64-bit integer; false when the text does not start with one.
  static bool ReadInt64(const KELString &text, long long &value);
  /// NRV::ConvertToNumEx, else "%le"; false (and `value` untouched) when
  /// neither reads a number.
  static bool ReadReal(const KELString &text, double &value);

  /// A resource number text that does not read as a number and holds a
  /// decimal comma (or, failing that, an apostrophe) after its first
  /// character, with every comma (apostrophe) turned into a point.
  static KELString Normalise(const KELString &text);
  /// `text` with the locale's decimal separator turned into a point.
  static KELString DotDecimal(const KELString &text);
};
