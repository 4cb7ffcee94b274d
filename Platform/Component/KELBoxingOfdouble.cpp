//===- KELBoxingOfdouble.cpp - A boxed double -------===//
#include "KELBoxingOfdouble.h"

#include <charconv>

KEL_IMPLEMENT_CLASS(KELBoxingOfdouble, KELBaseUnknown, "Component")

KELUnicodeString KELBoxingOfdouble::GetValueText() const {
  // "%g": six significant digits, without a format to read.
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, GetValue(), std::chars_format::general, 6);
  return KELUnicodeString(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}
