//===- NRV.cpp - Number conversion of texts --------------------------------===//
#include "NRV.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Digits, with a point somewhere, with or without an exponent: what a user
// types. Words such as "inf" or "nan" are no numbers here.
bool LooksNumeric(std::string_view text) {
  bool digit = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digit = true;
    else if (!std::strchr(".eE+-", c))
      return false;
  }
  return digit;
}
} // namespace

HRESULT NRV::ConvertToNumEx(const char *text, double &value) {
  if (!text)
    return E_FAIL;
  std::string_view number = Trimmed(text);
  bool negative = false;
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  if (!LooksNumeric(number) || number.front() == '+' || number.front() == '-')
    return E_FAIL;
  double read = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), read);
  if (error != std::errc() || end != number.data() + number.size())
    return E_FAIL;
  value = negative ? -read : read;
  return S_OK;
}
