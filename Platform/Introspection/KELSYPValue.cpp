//===- KELSYPValue.cpp - A property value of any introspectable type ------===//
#include "KELSYPValue.h"

#include <charconv>
#include <cmath>

namespace {
// Builds property values from native types or from text and reads them back. Each factory fills
// one alternative of the variant; a getter tests which alternative is held and writes its output
// only on success. FromText reads numbers through ParseWhole, which accepts a text only when the
// whole of it is a number, and ToText falls back on GetUnicode and GetObject.
template <typename Number> bool ParseWhole(std::string_view text, Number &out) {
  if (text.empty())
    return false;
  // from_chars takes no leading plus, so "+12" is parsed as "12".
  if (text.front() == '+')
    text.remove_prefix(1);
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For an int, "12px" stops at the "p" and "99999999999" is out of range; both fail and leave
  // `out` untouched.
  if (error != std::errc() || end != text.data() + text.size())
    return false;
  out = value;
  return true;
}
} // namespace

KELSYPValue KELSYPValue::Int(int value) {
  KELSYPValue v;
  v._value = value;
  return v;
}

KELSYPValue KELSYPValue::Double(double value) {
  KELSYPValue v;
  v._value = value;
  return v;
}

KELSYPValue KELSYPValue::String(const KELString &value) {
  KELSYPValue v;
  v._value = value;
  return v;
}

KELSYPValue KELSYPValue::Unicode(const KELUnicodeString &value) {
  KELSYPValue v;
  v._value = value;
  return v;
}

KELSYPValue KELSYPValue::Object(KELBaseUnknown *value) {
  KELSYPValue v;
  // Even a null pointer selects the object alternative, so such a value is an object and not
  // empty.
  v._value = KELSmartPtr<KELBaseUnknown>(value);
  return v;
}

bool KELSYPValue::IsText() const {
  return std::holds_alternative<KELString>(_value) || std::holds_alternative<KELUnicodeString>(_value);
}

bool KELSYPValue::GetInt(int &out) const {
  if (const int *value = std::get_if<int>(&_value)) {
    out = *value;
    return true;
  }
  return false;
}

bool KELSYPValue::GetDouble(double &out) const {
  if (const double *value = std::get_if<double>(&_value)) {
    out = *value;
    return true;
  }
  // An int fits a double exactly; GetInt does not do the reverse, as a fraction would be lost.
  if (const int *value = std::get_if<int>(&_value)) {
    out = *value;
    return true;
  }
  return false;
}

bool KELSYPValue::GetString(KELString &out) const {
  if (const KELString *value = std::get_if<KELString>(&_value)) {
    out = *value;
    return true;
  }
  if (const KELUnicodeString *value = std::get_if<KELUnicodeString>(&_value)) {
    out = value->ConvertToChar();
    return true;
  }
  return false;
}

bool KELSYPValue::GetUnicode(KELUnicodeString &out) const {
  if (const KELUnicodeString *value = std::get_if<KELUnicodeString>(&_value)) {
    out = *value;
    return true;
  }
  if (const KELString *value = std::get_if<KELString>(&_value)) {
    out = KELUnicodeString(*value);
    return true;
  }
  return false;
}

KELBaseUnknown *KELSYPValue::GetObject() const {
  if (const auto *value = std::get_if<KELSmartPtr<KELBaseUnknown>>(&_value))
    return value->Get();
  return nullptr;
}

KELUnicodeString KELSYPValue::ToText() const {
  if (const int *value = std::get_if<int>(&_value))
    return KELUnicodeString::Format("%d", *value);
  // "%g" keeps six significant digits: 0.1234567 becomes "0.123457", so reading the text back can
  // give another value.
  if (const double *value = std::get_if<double>(&_value))
    return KELUnicodeString::Format("%g", *value);
  KELUnicodeString text;
  if (GetUnicode(text))
    return text;
  if (KELBaseUnknown *object = GetObject())
    return KELUnicodeString(object->GetClassName());
  return {};
}

bool KELSYPValue::IsTextType(std::string_view typeName) {
  // These names must match the branches of FromText.
  return typeName == "int" || typeName == "bool" || typeName == "double" || typeName == "float" ||
         typeName == "KELString" || typeName == "KELUnicodeString";
}

bool KELSYPValue::FromText(std::string_view typeName, const KELUnicodeString &text, KELSYPValue &out) {
  // Only numbers and booleans use the stripped text; the two text types below take `text` itself
  // and keep its outer spaces.
  std::string trimmed = text.Stripped().ConvertToUTF8();
  if (typeName == "int") {
    int value = 0;
    if (!ParseWhole(trimmed, value))
      return false;
    out = Int(value);
    return true;
  }
  if (typeName == "bool") {
    // Case is ignored, so "TRUE" gives Int(1), while "2" is refused.
    KELString lowered(trimmed);
    lowered.ToLower();
    if (lowered == "1" || lowered == "true")
      out = Int(1);
    else if (lowered == "0" || lowered == "false")
      out = Int(0);
    else
      return false;
    return true;
  }
  if (typeName == "double" || typeName == "float") {
    double value = 0;
    // from_chars also reads "inf" and "nan", which the finite check turns away.
    if (!ParseWhole(trimmed, value) || !std::isfinite(value))
      return false;
    out = Double(value);
    return true;
  }
  if (typeName == "KELString") {
    out = String(text.ConvertToChar());
    return true;
  }
  if (typeName == "KELUnicodeString") {
    out = Unicode(text);
    return true;
  }
  return false;
}

// Variants compare the alternative first: Int(1) differs from Double(1.0), and an 8-bit text from
// the same text in Unicode.
bool KELSYPValue::operator==(const KELSYPValue &other) const { return _value == other._value; }
