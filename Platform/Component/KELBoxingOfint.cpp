//===- KELBoxingOfint.cpp - A boxed int -------===//
#include "KELBoxingOfint.h"

#include <charconv>

// Writes a boxed int in decimal digits.
KEL_IMPLEMENT_CLASS(KELBoxingOfint, KELBaseUnknown, "Component")

KELUnicodeString KELBoxingOfint::GetValueText() const {
  char text[16];
  // No terminating zero is written, so the length comes from the end pointer.
  auto written = std::to_chars(text, text + sizeof text, GetValue());
  return KELUnicodeString(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}
