//===- KELKnwConversionTest.cpp - Unit conversions, both ways -------------===//
#include "KELKnwGlobalFunctions.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {
// Converts values to the base unit and back for every unit in the dictionary and demands exact
// equality, not closeness, on the round trips. Typed decimals must return unchanged, while
// arbitrary doubles need only reach the same base value again. A table of known conversions then
// ties the units to their definitions, since round trips alone would also pass with a wrong
// factor. Random inputs use fixed seeds, so a failure can be repeated.
KELSmartPtr<KELKnwParmDictionary> Dictionary() {
  KELSmartPtr<KELKnwParmDictionary> dictionary;
  EXPECT_TRUE(SUCCEEDED(KELKnwGlobalFunctions::GetParmDictionary(dictionary)));
  return dictionary;
}

KELListValKELIKnwUnit EveryUnit() {
  KELListValKELIKnwUnit units;
  for (const auto &magnitude : Dictionary()->GetMagnitudes())
    units.Append(magnitude->GetUnits());
  return units;
}

// from_chars gives the double nearest to the decimal text whatever the locale, which is what a
// typed number should be compared with.
double FromDecimal(const std::string &text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Values as users type them: integers, short fractions and decimals of up to
// nine significant digits and nine decimals, of both signs.
std::vector<double> TypedValues() {
  std::vector<double> values;
  // Gives steps of 1, 1/8, 1/10, 1/100 and 1/1000. The eighths are exact in binary while most of
  // the decimal fractions are not, so both kinds are covered.
  for (int i = -1000; i <= 1000; ++i) {
    values.push_back(i);
    values.push_back(i / 8.0);
    values.push_back(i / 10.0);
    values.push_back(i / 100.0);
    values.push_back(i / 1000.0);
  }
  std::mt19937_64 random(20261222);
  // A mantissa of 123456789 with 4 decimals becomes the text "123456789e-4", that is 12345.6789.
  std::uniform_int_distribution<long long> mantissa(-999999999, 999999999);
  std::uniform_int_distribution<int> decimals(0, 9);
  for (int i = 0; i < 4000; ++i)
    values.push_back(FromDecimal(std::to_string(mantissa(random)) + "e-" + std::to_string(decimals(random))));
  return values;
}

TEST(KELKnwConversionTest, EveryUnitGivesTypedValuesBackExactlyAfterBase) {
  const std::vector<double> values = TypedValues();
  for (const auto &unit : EveryUnit()) {
    int failures = 0;
    for (double value : values) {
      double back = unit->ConvertFromBaseValue(unit->ConvertToBaseValue(value));
      // Each mismatch is counted, but only the first three per unit are printed to keep the log
      // readable.
      if (back != value && ++failures <= 3)
        ADD_FAILURE() << unit->GetName() << ": " << value << " came back as " << back;
    }
    EXPECT_EQ(failures, 0) << unit->GetName();
  }
}

TEST(KELKnwConversionTest, LongDecimalsOfScaleUnitsComeBackExactly) {
  std::mt19937_64 random(7);
  // These mantissas have exactly 15 significant digits, the most that a double is guaranteed to
  // hold for any decimal.
  std::uniform_int_distribution<long long> mantissa(100000000000000, 999999999999999);
  std::uniform_int_distribution<int> exponent(-12, 12);
  for (const auto &unit : EveryUnit()) {
    // A scale unit maps 0 to 0. Units such as degC, where 0 becomes 273.15, do not and are
    // skipped.
    if (unit->ConvertToBaseValue(0.0) != 0.0)
      continue; // offset units: the base unit's absolute precision is the limit
    for (int i = 0; i < 2000; ++i) {
      double value = FromDecimal(std::to_string(mantissa(random)) + "e" + std::to_string(exponent(random)));
      ASSERT_EQ(unit->ConvertFromBaseValue(unit->ConvertToBaseValue(value)), value) << unit->GetName();
    }
  }
}

TEST(KELKnwConversionTest, AnyDoubleBackFromBaseConvertsToTheSameBaseValue) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (const auto &unit : EveryUnit())
    for (int i = 0; i < 2000; ++i) {
      // The doubles have full random mantissas and may lose bits on the way to base, so the
      // original value is not compared; the base value must be stable from here on.
      double base = unit->ConvertToBaseValue(std::ldexp(mantissa(random), exponent(random)));
      ASSERT_EQ(unit->ConvertToBaseValue(unit->ConvertFromBaseValue(base)), base) << unit->GetName();
    }
}

// One row of the table: `value` in `unit` equals `base` in the base unit of its magnitude.
struct KnownConversion {
  const char *unit;
  double value;
  double base;
};

TEST(KELKnwConversionTest, UnitsConvertToTheirBaseByDefinition) {
  const KnownConversion table[] = {
      {"mm", 12.0, 0.012},        {"in", 1.0, 0.0254},      {"ft", 1.0, 0.3048},    {"km", 2.5, 2500.0},
      {"deg", 180.0, M_PI},       {"grad", 200.0, M_PI},    {"turn", 0.5, M_PI},    {"rad", 1.0, 1.0},
      {"PERCENTAGE", 25.0, 0.25}, {"PERMILLE", 5.0, 0.005}, {"min", 2.0, 120.0},    {"h", 1.0, 3600.0},
      {"g", 1500.0, 1.5},         {"lb", 1.0, 0.45359237},  {"mm2", 1e6, 1.0},      {"l", 1.0, 1e-3},
      {"degC", 100.0, 373.15},    {"degC", -273.15, 0.0},   {"degF", 32.0, 273.15}, {"degF", 212.0, 373.15},
      {"degR", 9.0, 5.0},         {"K", 300.0, 300.0},
  };
  auto dictionary = Dictionary();
  for (const auto &row : table) {
    auto unit = dictionary->FindUnit(row.unit);
    ASSERT_TRUE(unit) << row.unit;
    // The tolerance is relative for results above 1 and absolute below: 373.15 may be off by about
    // 3.7e-10, and 0.012 by 1e-12.
    EXPECT_NEAR(unit->ConvertToBaseValue(row.value), row.base, 1e-12 * std::max(1.0, std::fabs(row.base))) << row.unit;
    EXPECT_NEAR(unit->ConvertFromBaseValue(row.base), row.value, 1e-9 * std::max(1.0, std::fabs(row.value)))
        << row.unit;
  }
}

TEST(KELKnwConversionTest, PercentStoredAsTwentyFiveIsAQuarterAndFortyComesBackAsForty) {
  auto percent = Dictionary()->FindUnit("PERCENTAGE");
  ASSERT_TRUE(percent);
  EXPECT_EQ(percent->ConvertToBaseValue(25.0), 0.25);
  // EXPECT_EQ is deliberate: a result off by one bit would show up as a long decimal instead of
  // 40.
  EXPECT_EQ(percent->ConvertFromBaseValue(0.4), 40.0);
  EXPECT_EQ(percent->ConvertFromBaseValue(percent->ConvertToBaseValue(33.3)), 33.3);
}

TEST(KELKnwConversionTest, OverrideUnitKeepsMillimetresThroughAnInchDisplay) {
  // A setting stored in millimetres, shown in inches: 12 mm shows as 12/25.4 in,
  // and half an inch typed by the user is stored as 12.7 mm, not 12.700000000000001.
  auto dictionary = Dictionary();
  auto storage = dictionary->FindUnit("MM");
  auto display = dictionary->FindUnit("in");
  ASSERT_TRUE(storage && display);
  double base = storage->ConvertToBaseValue(12.0);
  // 12/25.4 has no short decimal form, so closeness is enough here; the checks below are exact
  // because their results are typed values.
  EXPECT_NEAR(display->ConvertFromBaseValue(base), 12.0 / 25.4, 1e-15);
  EXPECT_EQ(storage->ConvertFromBaseValue(base), 12.0);
  // 0.5 in is 0.0127 in the base unit, which has to come back as the double nearest to 12.7.
  EXPECT_EQ(storage->ConvertFromBaseValue(display->ConvertToBaseValue(0.5)), 12.7);
  EXPECT_EQ(display->ConvertFromBaseValue(storage->ConvertToBaseValue(12.7)), 0.5);
}

TEST(KELKnwConversionTest, NonFiniteValuesPassThrough) {
  for (const auto &unit : EveryUnit()) {
    // NaN compares unequal to itself, so it needs isnan where the infinities can use EXPECT_EQ.
    EXPECT_TRUE(std::isnan(unit->ConvertFromBaseValue(std::nan(""))));
    EXPECT_EQ(unit->ConvertFromBaseValue(INFINITY), INFINITY) << unit->GetName();
    EXPECT_EQ(unit->ConvertFromBaseValue(-INFINITY), -INFINITY) << unit->GetName();
  }
}
} // namespace
