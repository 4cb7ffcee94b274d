//===- KELSettingValue.cpp - One typed value of the settings store --------===//
#include "KELSettingValue.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// False for Text too, so callers that take the other branch as a real number must have turned
// texts away first.
bool IsInteger(KELSettingType type) {
  return type == KELSettingType::Int || type == KELSettingType::Short || type == KELSettingType::UInt;
}

std::int64_t AsInt64(std::uint64_t bits) { return static_cast<std::int64_t>(bits); }
// A float occupies the low 32 bits; the upper half is dropped before the bits are reinterpreted.
float AsFloat(std::uint64_t bits) { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
double AsDouble(std::uint64_t bits) { return std::bit_cast<double>(bits); }

/// The stored real number of a float or double value.
double AsReal(KELSettingType type, std::uint64_t bits) {
  return type == KELSettingType::Float ? static_cast<double>(AsFloat(bits)) : AsDouble(bits);
}

// Widening through int64 extends the sign: -1 is stored as 64 one bits, for a short as for an int.
// ConvertInteger relies on this to get the negative number back. A count of zero or less gives a
// value without numbers.
template <typename T> KELSettingValue MakeIntegers(KELSettingType type, const T *values, int count) {
  std::vector<std::uint64_t> bits;
  for (int i = 0; i < count; ++i)
    bits.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(values[i])));
  return KELSettingValue::FromBits(type, std::move(bits));
}
} // namespace

// These words are what settings files contain, so changing one makes KELSettingTypeFromName miss
// the type in files already written.
const char *KELSettingTypeName(KELSettingType type) {
  switch (type) {
  case KELSettingType::Int:
    return "int";
  case KELSettingType::Short:
    return "short";
  case KELSettingType::UInt:
    return "uint";
  case KELSettingType::Float:
    return "float";
  case KELSettingType::Double:
    return "double";
  case KELSettingType::Text:
    return "string";
  }
  return "?";
}

// Compares with the names above, case included: "int" is found, "Int" is not. A new type must be
// added to this list as well as to the switch.
std::optional<KELSettingType> KELSettingTypeFromName(std::string_view name) {
  for (KELSettingType type : {KELSettingType::Int, KELSettingType::Short, KELSettingType::UInt, KELSettingType::Float,
                              KELSettingType::Double, KELSettingType::Text})
    if (name == KELSettingTypeName(type))
      return type;
  return std::nullopt;
}

// Takes type and bits as given. The caller keeps the count within KELSettingMaxCount and each
// entry in the form its type needs: sign-extended, zero-extended or raw float bits.
KELSettingValue KELSettingValue::FromBits(KELSettingType type, std::vector<std::uint64_t> bits) {
  KELSettingValue value;
  value._type = type;
  value._bits = std::move(bits);
  return value;
}

KELSettingValue KELSettingValue::Make(const int *values, int count) {
  return MakeIntegers(KELSettingType::Int, values, count);
}
KELSettingValue KELSettingValue::Make(const short *values, int count) {
  return MakeIntegers(KELSettingType::Short, values, count);
}

// Not made by MakeIntegers, as no sign is involved: the range constructor extends with zeros, so
// 4294967295 is stored as 0xFFFFFFFF.
KELSettingValue KELSettingValue::Make(const unsigned int *values, int count) {
  std::vector<std::uint64_t> bits(values, values + count);
  return FromBits(KELSettingType::UInt, std::move(bits));
}

// Stores the float's own bits instead of widening it to double, so 1.0f is kept as 0x3F800000.
KELSettingValue KELSettingValue::Make(const float *values, int count) {
  std::vector<std::uint64_t> bits;
  for (int i = 0; i < count; ++i)
    bits.push_back(std::bit_cast<std::uint32_t>(values[i]));
  return FromBits(KELSettingType::Float, std::move(bits));
}

KELSettingValue KELSettingValue::Make(const double *values, int count) {
  std::vector<std::uint64_t> bits;
  for (int i = 0; i < count; ++i)
    bits.push_back(std::bit_cast<std::uint64_t>(values[i]));
  return FromBits(KELSettingType::Double, std::move(bits));
}

// Leaves the bits empty, as FromBits leaves the text empty, so the defaulted comparison is decided
// by the type and the part in use.
KELSettingValue KELSettingValue::MakeText(std::string text) {
  KELSettingValue value;
  value._type = KELSettingType::Text;
  value._text = std::move(text);
  return value;
}

// Collects the results in a vector and copies them out only when all have passed. Reading 1, 40000
// and 3 as short fails at 40000, and the 1 before it has not reached `out`.
template <typename T> bool KELSettingValue::ConvertInteger(T *out, int count) const {
  if (!out || _type == KELSettingType::Text || count != Count())
    return false;
  std::vector<T> converted;
  for (std::uint64_t bits : _bits) {
    if (IsInteger(_type)) {
      // UInt bits are the value itself; the signed kinds are sign-extended.
      std::int64_t v = _type == KELSettingType::UInt ? static_cast<std::int64_t>(bits) : AsInt64(bits);
      // Both limits are widened to int64, so the comparison stays signed for an unsigned target
      // too: -1 read as unsigned int is below 0 and fails, and 4294967295 read as int is above
      // 2147483647 and fails.
      if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        return false;
      converted.push_back(static_cast<T>(v));
    } else {
      double v = AsReal(_type, bits);
      // The range must be checked before the cast, which is undefined for a double outside the
      // target type. 3.0 passes and 3.5 fails the trunc test. Doubles hold the limits of these
      // target types exactly, so 2147483648.0 is refused as an int. -0.0 passes and becomes 0.
      if (!std::isfinite(v) || std::trunc(v) != v || v < static_cast<double>(std::numeric_limits<T>::min()) ||
          v > static_cast<double>(std::numeric_limits<T>::max()))
        return false;
      converted.push_back(static_cast<T>(v));
    }
  }
  std::memcpy(out, converted.data(), converted.size() * sizeof(T));
  return true;
}

bool KELSettingValue::ConvertTo(int *out, int count) const { return ConvertInteger(out, count); }
bool KELSettingValue::ConvertTo(short *out, int count) const { return ConvertInteger(out, count); }
bool KELSettingValue::ConvertTo(unsigned int *out, int count) const { return ConvertInteger(out, count); }

bool KELSettingValue::ConvertTo(float *out, int count) const {
  if (!out || _type == KELSettingType::Text || count != Count())
    return false;
  std::vector<float> converted;
  for (std::uint64_t bits : _bits) {
    if (_type == KELSettingType::Float) {
      converted.push_back(AsFloat(bits));
    } else if (_type == KELSettingType::Double) {
      double v = AsDouble(bits);
      // Only finite values are tested, so infinities and NaN go through to the cast. 1e39 fails,
      // while 1e-50 is accepted and becomes 0.
      if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
      converted.push_back(static_cast<float>(v));
    } else {
      std::int64_t v = _type == KELSettingType::UInt ? static_cast<std::int64_t>(bits) : AsInt64(bits);
      // Rounds without failing: 16777217 becomes 16777216, as a float has 24 significant bits.
      converted.push_back(static_cast<float>(v));
    }
  }
  std::memcpy(out, converted.data(), converted.size() * sizeof(float));
  return true;
}

bool KELSettingValue::ConvertTo(double *out, int count) const {
  if (!out || _type == KELSettingType::Text || count != Count())
    return false;
  std::vector<double> converted;
  for (std::uint64_t bits : _bits) {
    if (IsInteger(_type)) {
      std::int64_t v = _type == KELSettingType::UInt ? static_cast<std::int64_t>(bits) : AsInt64(bits);
      // Exact for the stored integer kinds, which have at most 32 significant bits where a double
      // has 53.
      converted.push_back(static_cast<double>(v));
    } else {
      converted.push_back(AsReal(_type, bits));
    }
  }
  std::memcpy(out, converted.data(), converted.size() * sizeof(double));
  return true;
}

// On a numeric value `out` keeps its old content.
bool KELSettingValue::GetText(std::string &out) const {
  if (_type != KELSettingType::Text)
    return false;
  out = _text;
  return true;
}
