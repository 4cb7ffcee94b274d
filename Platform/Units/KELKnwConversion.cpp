//===- KELKnwConversion.cpp - Unit value to base value and back -----------===//
#include "KELKnwConversion.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numeric>

namespace {
// Doubles mapped onto integers in the same order, so that a search can halve
// the distance between two doubles by counting representable values.
std::int64_t OrderedBits(double value) {
  auto bits = std::bit_cast<std::int64_t>(value);
  return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
}

double FromOrderedBits(std::int64_t ordered) {
  std::int64_t bits = ordered < 0 ? std::numeric_limits<std::int64_t>::min() - ordered : ordered;
  return std::bit_cast<double>(bits);
}

// `value` rounded to `digits` significant decimal digits.
double RoundToDigits(double value, int digits) {
  char text[64];
  auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
  double rounded = value;
  std::from_chars(text, written.ptr, rounded);
  return rounded;
}

constexpr int kNearbySteps = 4;
constexpr int kMaxSignificantDigits = 17;
} // namespace

double KELKnwConversion::FromBase(double baseValue) const {
  double guess = ApproximateFromBase(baseValue);
  if (!std::isfinite(guess) || !std::isfinite(baseValue))
    return guess;
  double preimage = NearbyPreimage(guess, baseValue);
  if (ToBase(preimage) != baseValue)
    return guess;
  double low = PreimageBound(preimage, baseValue, false);
  double high = PreimageBound(preimage, baseValue, true);
  if (low == high)
    return preimage;
  if (low <= 0.0 && high >= 0.0)
    return 0.0;
  // Several doubles share this base value: the shortest decimal among them is
  // the one a user meant.
  for (int digits = 1; digits <= kMaxSignificantDigits; ++digits)
    for (double start : {preimage, low, high}) {
      double candidate = RoundToDigits(start, digits);
      if (candidate >= low && candidate <= high)
        return candidate;
    }
  return preimage;
}

double KELKnwConversion::NearbyPreimage(double guess, double baseValue) const {
  if (ToBase(guess) == baseValue)
    return guess;
  double below = guess, above = guess;
  for (int step = 0; step < kNearbySteps; ++step) {
    below = std::nextafter(below, -std::numeric_limits<double>::infinity());
    above = std::nextafter(above, std::numeric_limits<double>::infinity());
    if (ToBase(below) == baseValue)
      return below;
    if (ToBase(above) == baseValue)
      return above;
  }
  return guess;
}

double KELKnwConversion::PreimageBound(double preimage, double baseValue, bool upward) const {
  // The conversion never decreases, so the values converting to one base value
  // are one run: widen the step until it leaves the run, then halve back.
  std::int64_t inside = OrderedBits(preimage);
  std::int64_t direction = upward ? 1 : -1;
  std::int64_t outside = inside;
  for (std::int64_t step = 1;; step *= 2) {
    std::int64_t probe = 0;
    bool overflow = __builtin_add_overflow(inside, direction * step, &probe);
    double value = FromOrderedBits(probe);
    if (overflow || !std::isfinite(value) || ToBase(value) != baseValue) {
      outside = overflow
                    ? (upward ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min())
                    : probe;
      break;
    }
    inside = probe;
    if (step > std::numeric_limits<std::int64_t>::max() / 4)
      return value;
  }
  for (;;) {
    std::int64_t middle = std::midpoint(inside, outside);
    if (middle == inside || middle == outside)
      break;
    double value = FromOrderedBits(middle);
    if (std::isfinite(value) && ToBase(value) == baseValue)
      inside = middle;
    else
      outside = middle;
  }
  return FromOrderedBits(inside);
}
