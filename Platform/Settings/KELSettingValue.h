//===- KELSettingValue.h - One typed value of the settings store -*- C++ -*-===//
#pragma once

// Self-contained (standard library only): the fuzz target compiles it directly.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The stored types of a setting, as the settings contract lists them.
enum class KELSettingType : std::uint8_t { Int, Short, UInt, Float, Double, Text };

/// The type's name in a settings file: "int", "short", "uint", "float", "double", "string".
const char *KELSettingTypeName(KELSettingType type);
/// The type named `name` in a settings file, or nothing.
std::optional<KELSettingType> KELSettingTypeFromName(std::string_view name);

/// Largest number of values one numeric setting holds (the contract uses 1, 3 and 4).
inline constexpr int KELSettingMaxCount = 64;

/// One value of a setting: a type and 1 to KELSettingMaxCount numbers, or a text.
/// Numbers are kept as their exact bits (an int as its 64-bit sign extension, a
/// float as its 32 bits, a double as its 64 bits), so a float or a double reads
/// back bit for bit, NaN payloads and -0.0 included, and two values are equal
/// only when every bit is.
///
/// Reading as another numeric type than the stored one (ConvertTo):
/// - integer to integer: each value must fit the target range, else the read fails;
/// - integer to float or double: converted (to the nearest float for large ints);
/// - float or double to an integer: each value must be finite, whole and in range;
/// - double to float: the nearest float; a finite value beyond the float range fails;
///   infinities and NaN stay what they are;
/// - float to double: exact;
/// - a text reads only as a text, a number never as a text.
/// A count other than the stored one fails. A failed read leaves the output untouched.
class KELSettingValue {
public:
  KELSettingValue() = default;

  static KELSettingValue Make(const int *values, int count);
  static KELSettingValue Make(const short *values, int count);
  static KELSettingValue Make(const unsigned int *values, int count);
  static KELSettingValue Make(const float *values, int count);
  static KELSettingValue Make(const double *values, int count);
  static KELSettingValue MakeText(std::string text);
  /// A value from raw bits as the settings file parser rebuilds it.
  static KELSettingValue FromBits(KELSettingType type, std::vector<std::uint64_t> bits);

  bool ConvertTo(int *out, int count) const;
  bool ConvertTo(short *out, int count) const;
  bool ConvertTo(unsigned int *out, int count) const;
  bool ConvertTo(float *out, int count) const;
  bool ConvertTo(double *out, int count) const;
  /// The text, when this value is a text.
  bool GetText(std::string &out) const;

  KELSettingType Type() const { return _type; }
  int Count() const { return _type == KELSettingType::Text ? 1 : static_cast<int>(_bits.size()); }
  const std::vector<std::uint64_t> &Bits() const { return _bits; }
  const std::string &Text() const { return _text; }

  bool operator==(const KELSettingValue &) const = default;

private:
  template <typename T> bool ConvertInteger(T *out, int count) const;

  KELSettingType _type = KELSettingType::Int;
  std::vector<std::uint64_t> _bits;
  std::string _text;
};

/// One setting in one layer: a value or none, and the administrator lock.
/// A lock without a value is possible (a level that locks a setting it does
/// not set: readers then get no value and keep their default).
struct KELSettingEntry {
  std::optional<KELSettingValue> value;
  bool locked = false;
  bool operator==(const KELSettingEntry &) const = default;
};

/// The settings of one repository in one layer, by setting name (case kept).
using KELSettingLayer = std::map<std::string, KELSettingEntry, std::less<>>;
