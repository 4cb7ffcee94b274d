//===- KELKnwConversionFuzzer.cpp - Fuzz target: conversions of any double ---===//
// For any finite value of any unit, the value that comes back from its base
// value must convert to that same base value again.
#include "KELKnwGlobalFunctions.h"

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < sizeof(double) + 1)
    return 0;
  static const KELListValKELIKnwUnit units = [] {
    KELSmartPtr<KELKnwParmDictionary> dictionary;
    KELKnwGlobalFunctions::GetParmDictionary(dictionary);
    KELListValKELIKnwUnit all;
    for (const auto &magnitude : dictionary->GetMagnitudes())
      all.Append(magnitude->GetUnits());
    return all;
  }();
  double value = 0.0;
  std::memcpy(&value, data, sizeof value);
  const auto &unit = units[1 + data[sizeof value] % units.Size()];
  double base = unit->ConvertToBaseValue(value);
  if (!std::isfinite(value) || !std::isfinite(base))
    return 0;
  if (unit->ConvertToBaseValue(unit->ConvertFromBaseValue(base)) != base)
    __builtin_trap();
  return 0;
}
