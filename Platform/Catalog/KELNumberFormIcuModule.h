//===- KELNumberFormIcuModule.h - The ICU services of the number forms -*- C++ -*-===//
#pragma once

#include <cstddef>

/// The module that holds every use of ICU the number forms make, loaded by
/// KELNumberFormIcu at the first number that needs it: a window that never
/// shows or reads such a number maps none of ICU in. Texts are UTF-8; each
/// function that writes one returns its length in `out` (at most `room`
/// bytes), 0 when ICU fails.
extern "C" {
/// `value` in the locale's form, with at most 15 significant digits,
/// thousands grouped only when `grouped`.
std::size_t KELNumberFormIcuFormat(const char *locale, double value, int grouped, char *out, std::size_t room);
/// The locale's decimal separator, or with `grouping` its grouping separator.
std::size_t KELNumberFormIcuSymbol(const char *locale, int grouping, char *out, std::size_t room);
/// 1 when ICU reads the whole text strictly in the locale's form as a finite
/// number, stored in `*value`; else 0 and `*value` is left alone.
int KELNumberFormIcuRead(const char *locale, const char *text, std::size_t length, double *value);
}
