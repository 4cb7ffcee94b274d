//===- KELSYPValue.h - A property value of any introspectable type -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <string_view>
#include <variant>

/// One property value: nothing, an int (also booleans, held as int), a
/// double, an 8-bit text, a Unicode text or an object. Getters convert where
/// no information is lost (an int reads as a double, either text as the
/// other) and fail otherwise.
class KELSYPValue {
public:
  KELSYPValue() = default;
  static KELSYPValue Int(int value);
  static KELSYPValue Double(double value);
  static KELSYPValue String(const KELString &value);
  static KELSYPValue Unicode(const KELUnicodeString &value);
  static KELSYPValue Object(KELBaseUnknown *value);

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(_value); }
  bool IsInt() const { return std::holds_alternative<int>(_value); }
  bool IsDouble() const { return std::holds_alternative<double>(_value); }
  bool IsText() const;
  bool IsObject() const { return std::holds_alternative<KELSmartPtr<KELBaseUnknown>>(_value); }

  bool GetInt(int &out) const;
  bool GetDouble(double &out) const;
  bool GetString(KELString &out) const;
  bool GetUnicode(KELUnicodeString &out) const;
  KELBaseUnknown *GetObject() const;

  /// The value as text: "%d" for ints, "%g" for doubles, texts as they are,
  /// an object as its class name, nothing as an empty text.
  KELUnicodeString ToText() const;

  /// Reads `text` as a value of the property type `typeName` ("int", "bool",
  /// "double", "float", "KELString", "KELUnicodeString"). False when the type
  /// cannot be written as text or the text is not a value of it.
  static bool FromText(std::string_view typeName, const KELUnicodeString &text, KELSYPValue &out);
  /// True when a value of type `typeName` can be written as text.
  static bool IsTextType(std::string_view typeName);

  bool operator==(const KELSYPValue &other) const;

private:
  std::variant<std::monostate, int, double, KELString, KELUnicodeString, KELSmartPtr<KELBaseUnknown>> _value;
};
