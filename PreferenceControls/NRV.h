//===- NRV.h - Number conversion of texts ------------------------*- C++ -*-===//
#pragma once

#include "KELStatus.h"

/// Number conversion of texts as the platform reads numbers typed by users
/// and written in resource files.
namespace NRV {
/// Reads the whole of `text` as a real number with a decimal point, whatever
/// the process locale: an optional sign, digits with an optional fraction,
/// an optional exponent, blanks around allowed. S_OK and `value` set when the
/// text is such a number; E_FAIL and `value` untouched otherwise (an empty
/// text, trailing characters, a decimal comma, a number out of range).
HRESULT ConvertToNumEx(const char *text, double &value);
} // namespace NRV
