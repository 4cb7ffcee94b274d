//===- KELKnwDictionaryTest.cpp - Magnitudes, units, ranges, parameters ---===//
#include "KELKnwGlobalFunctions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace {
using testing::HasSubstr;

// Unit settings kept in memory, as the settings store would keep them.
class FakeUnitSettings : public KELIKnwUnitSettings {
public:
  // A missing key returns false and leaves unitName untouched. The first half of the key is the
  // magnitude name exactly as given, so lookups here depend on case.
  bool ReadUnitName(const KELString &magnitude, int range, KELString &unitName) const override {
    auto found = stored.find({magnitude.Str(), range});
    if (found == stored.end())
      return false;
    unitName = found->second;
    return true;
  }
  // Writing the same magnitude and range again replaces the earlier name, so the map holds the
  // latest choice only.
  void WriteUnitName(const KELString &magnitude, int range, const KELString &unitName) override {
    stored[{magnitude.Str(), range}] = unitName.Str();
  }
  // Keyed by magnitude name and range number, for example {"LENGTH", 1} holding "in". It is public
  // so that tests can fill it before installing the settings and inspect it afterwards.
  std::map<std::pair<std::string, int>, std::string> stored;
};

// Gives each test the shared dictionary and a parameter factory, with no unit settings installed.
// The dictionary outlives a test, so a test that installs settings or changes a current unit
// relies on the reset in SetUp and TearDown to keep its choice from reaching the next one.
class KELKnwDictionaryTest : public testing::Test {
protected:
  void SetUp() override {
    KELKnwGlobalFunctions::SetUnitSettings(nullptr); // the built-in choices, whatever the user keeps
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
    // dictionary and factory without checking them for null.
    ASSERT_TRUE(SUCCEEDED(KELKnwGlobalFunctions::InitializeLiteralsEnvironment()));
    ASSERT_TRUE(SUCCEEDED(KELKnwGlobalFunctions::GetParmDictionary(dictionary)));
    ASSERT_TRUE(SUCCEEDED(KELKnwGlobalFunctions::GetVolatileFactory(factory)));
  }
  // The dictionary is process-wide: every test leaves the built-in choices.
  void TearDown() override { KELKnwGlobalFunctions::SetUnitSettings(nullptr); }

  // The result of FindMagnitude is dereferenced unchecked, so only names known to the dictionary
  // may be passed.
  KELString CurrentUnitName(const char *magnitude) const {
    return dictionary->FindMagnitude(magnitude)->GetCurrentUnit()->GetName();
  }

  KELSmartPtr<KELKnwParmDictionary> dictionary;
  KELSmartPtr<KELKnwVolatileFactory> factory;
};

// One expected magnitude. The field someUnits is a sample and not the full list, so adding units
// to a magnitude does not break the table.
struct MagnitudeRow {
  const char *magnitude;
  const char *baseUnit;
  const char *currentUnit;
  std::vector<const char *> someUnits;
};

// The base unit is the one values are stored in and the current unit is the one chosen for the
// user, and they may differ: LENGTH keeps metres but shows millimetres.
TEST_F(KELKnwDictionaryTest, MagnitudesHaveTheirBaseCurrentAndOtherUnits) {
  const MagnitudeRow table[] = {
      {"LENGTH", "m", "mm", {"mm", "m", "in", "ft", "km"}},
      {"ANGLE", "rad", "deg", {"deg", "rad", "grad"}},
      {"DIMENSIONLESS", "NONE", "NONE", {"PERCENTAGE", "PERMILLE"}},
      {"TIME", "s", "s", {"ms", "min", "h"}},
      {"MASS", "kg", "kg", {"g", "t", "lb"}},
      {"AREA", "m2", "mm2", {"mm2", "in2"}},
      {"VOLUME", "m3", "mm3", {"l", "cm3"}},
      {"TEMPERATURE", "K", "degC", {"degC", "degF"}},
  };
  for (const auto &row : table) {
    auto magnitude = dictionary->FindMagnitude(row.magnitude);
    // Stops at an unknown magnitude, because the lines below dereference the pointer.
    ASSERT_TRUE(magnitude) << row.magnitude;
    EXPECT_EQ(magnitude->GetName(), row.magnitude);
    EXPECT_EQ(magnitude->GetBaseUnit()->GetName(), row.baseUnit);
    // Converting from the base unit must be the identity. The comparison is exact, so even a
    // rounding error from a needless multiplication would fail.
    EXPECT_EQ(magnitude->GetBaseUnit()->ConvertToBaseValue(3.5), 3.5) << row.magnitude;
    EXPECT_EQ(magnitude->GetCurrentUnit()->GetName(), row.currentUnit);
    std::set<std::string> names;
    for (const auto &unit : magnitude->GetUnits()) {
      names.insert(unit->GetName().Str());
      // Compares addresses, not names: each unit has to point back to the very magnitude object
      // that lists it.
      EXPECT_EQ(unit->GetMagnitude().Get(), magnitude.Get()) << unit->GetName();
    }
    for (const char *unit : row.someUnits)
      EXPECT_TRUE(names.count(unit)) << row.magnitude << " lacks " << unit;
  }
}

TEST_F(KELKnwDictionaryTest, NamesAreFoundIgnoringCaseAndUnknownNamesGiveNull) {
  // Both spellings must yield the same object, not two equal ones.
  EXPECT_EQ(dictionary->FindMagnitude("length").Get(), dictionary->FindMagnitude("LENGTH").Get());
  EXPECT_EQ(dictionary->FindUnit("MM")->GetName(), "mm");
  EXPECT_EQ(dictionary->FindUnit("percentage")->GetName(), "PERCENTAGE");
  EXPECT_EQ(dictionary->FindUnit("DEGC")->GetMagnitude()->GetName(), "TEMPERATURE");
  // Unknown and empty names give a null pointer, which callers have to test before use.
  EXPECT_FALSE(dictionary->FindMagnitude("SPEEDINESS"));
  EXPECT_FALSE(dictionary->FindMagnitude(""));
  EXPECT_FALSE(dictionary->FindUnit("furlong"));
  EXPECT_FALSE(dictionary->FindUnit(""));
}

TEST_F(KELKnwDictionaryTest, UnitNamesAreUniqueIgnoringCase) {
  // A storage unit is looked up by its upper-cased name alone.
  std::set<std::string> seen;
  // The set spans all magnitudes, so a name used by two different magnitudes fails just like a
  // repeat within one. Units spelled "mm" and "MM" would collide as well.
  for (const auto &magnitude : dictionary->GetMagnitudes())
    for (const auto &unit : magnitude->GetUnits()) {
      // The upper-casing is done on a local string, and the name as spelled stays available for
      // the failure message.
      KELString upper = unit->GetName();
      EXPECT_TRUE(seen.insert(upper.ToUpper().Str()).second) << unit->GetName();
    }
}

TEST_F(KELKnwDictionaryTest, RangesOneToSixGiveUnitsOfTheMagnitudeAndOthersNone) {
  for (const auto &magnitude : dictionary->GetMagnitudes()) {
    // Range 1 is the current unit itself, which is why changing the current unit is stored under
    // range 1 in the tests below.
    EXPECT_EQ(magnitude->GetUnitForRange(1).Get(), magnitude->GetCurrentUnit().Get());
    for (int range = 1; range <= 6; ++range) {
      auto unit = magnitude->GetUnitForRange(range);
      ASSERT_TRUE(unit) << magnitude->GetName() << " range " << range;
      EXPECT_EQ(unit->GetMagnitude().Get(), magnitude.Get());
    }
    // Covers both sides of the valid span 1 to 6; such ranges give null instead of falling back to
    // the current unit.
    for (int range : {0, -1, 7, 100})
      EXPECT_FALSE(magnitude->GetUnitForRange(range)) << magnitude->GetName() << " range " << range;
  }
}

TEST_F(KELKnwDictionaryTest, CurrentUnitChangesForTheProcessOrInTheSettings) {
  auto settings = std::make_shared<FakeUnitSettings>();
  // The test keeps its own shared pointer, so it can look into the store while the dictionary
  // writes to it.
  KELKnwGlobalFunctions::SetUnitSettings(settings);
  auto dimensionless = dictionary->FindMagnitude("DIMENSIONLESS");
  auto length = dictionary->FindMagnitude("LENGTH");

  // With true as the second argument the change holds for the process only, so the store must stay
  // empty.
  EXPECT_TRUE(SUCCEEDED(dimensionless->SetCurrentUnit(dictionary->FindUnit("PERCENTAGE").Get(), true)));
  EXPECT_EQ(CurrentUnitName("DIMENSIONLESS"), "PERCENTAGE");
  EXPECT_TRUE(settings->stored.empty());

  // With false the choice is also written to the settings, under the magnitude name and range 1.
  EXPECT_TRUE(SUCCEEDED(length->SetCurrentUnit(dictionary->FindUnit("in").Get(), false)));
  EXPECT_EQ(CurrentUnitName("LENGTH"), "in");
  EXPECT_EQ(settings->stored[std::make_pair(std::string("LENGTH"), 1)], "in");

  // A unit of another magnitude and a null unit are both refused, and the current unit chosen
  // earlier stays in place.
  EXPECT_EQ(length->SetCurrentUnit(dictionary->FindUnit("deg").Get(), false), E_INVALIDARG);
  EXPECT_EQ(length->SetCurrentUnit(nullptr, true), E_INVALIDARG);
  EXPECT_EQ(CurrentUnitName("LENGTH"), "in");
}

TEST_F(KELKnwDictionaryTest, RangeUnitsAreReadFromTheSettingsAndBadNamesKeepTheBuiltInUnit) {
  auto settings = std::make_shared<FakeUnitSettings>();
  // Stored names are matched without regard to case or surrounding blanks, so " IN " selects the
  // unit "in".
  settings->stored[{"LENGTH", 1}] = " IN ";
  settings->stored[{"LENGTH", 4}] = "ft";
  settings->stored[{"ANGLE", 1}] = "mm"; // a unit, but not an angle
  settings->stored[{"TIME", 1}] = "fortnight";
  // Capturing has to start before the settings are installed, because the complaints about bad
  // names are printed during that call.
  testing::internal::CaptureStdout();
  KELKnwGlobalFunctions::SetUnitSettings(settings);
  std::string printed = testing::internal::GetCapturedStdout();

  auto length = dictionary->FindMagnitude("LENGTH");
  EXPECT_EQ(CurrentUnitName("LENGTH"), "in");
  EXPECT_EQ(length->GetUnitForRange(4)->GetName(), "ft");
  // Range 2 has no stored entry, so it keeps its built-in unit although ranges 1 and 4 of the same
  // magnitude were replaced.
  EXPECT_EQ(length->GetUnitForRange(2)->GetName(), "um");
  EXPECT_EQ(CurrentUnitName("ANGLE"), "deg");
  EXPECT_EQ(CurrentUnitName("TIME"), "s");
  EXPECT_THAT(printed, HasSubstr("ANGLE"));
  EXPECT_THAT(printed, HasSubstr("fortnight"));

  // Removing the settings brings back the built-in units, and the magnitude pointer fetched
  // earlier sees the change too.
  KELKnwGlobalFunctions::SetUnitSettings(nullptr);
  EXPECT_EQ(CurrentUnitName("LENGTH"), "mm");
  EXPECT_EQ(length->GetUnitForRange(4)->GetName(), "m");
}

TEST_F(KELKnwDictionaryTest, FactoryMakesNamedParametersHoldingBaseValues) {
  auto length = dictionary->FindMagnitude("LENGTH");
  // The value is given in the base unit: 0.012 m, which reads as 12 in millimetres below.
  auto parm = factory->CreateParm(length.Get(), "Tolerance_LENGTH", 0.012);
  ASSERT_TRUE(parm);
  EXPECT_EQ(parm->GetName(), "Tolerance_LENGTH");
  EXPECT_EQ(parm->GetMagnitude().Get(), length.Get());
  EXPECT_EQ(parm->GetValue(), 0.012);
  EXPECT_EQ(dictionary->FindUnit("mm")->ConvertFromBaseValue(parm->GetValue()), 12.0);

  EXPECT_TRUE(SUCCEEDED(parm->SetValue(0.5)));
  EXPECT_EQ(parm->GetValue(), 0.5);
  // NaN is refused and the previous value 0.5 survives.
  EXPECT_TRUE(FAILED(parm->SetValue(std::nan(""))));
  EXPECT_EQ(parm->GetValue(), 0.5);

  EXPECT_FALSE(factory->CreateParm(nullptr, "NoMagnitude", 1.0));
}

TEST_F(KELKnwDictionaryTest, ParameterRangeBoundsCountOnlyWithTheirFlags) {
  auto parm = factory->CreateParm(dictionary->FindMagnitude("ANGLE").Get(), "Angle_ANGLE", 0.0);
  KELKnwParmRange *range = parm->GetRange();
  ASSERT_NE(range, nullptr);
  // A new parameter has neither bound switched on, so even extreme values count as inside.
  EXPECT_TRUE(range->Contains(-1e300));
  EXPECT_TRUE(range->Contains(1e300));

  // The arguments are minimum, its flag, maximum, its flag. Only the lower bound is on here, so
  // 5.0 is accepted although the stored maximum is 1.0.
  range->SetRange(0.0, 1, 1.0, 0);
  range->SetStep(0.25);
  EXPECT_EQ(range->GetMin(), 0.0);
  EXPECT_EQ(range->GetMinFlag(), 1);
  EXPECT_EQ(range->GetMax(), 1.0);
  EXPECT_EQ(range->GetMaxFlag(), 0);
  EXPECT_EQ(range->GetStep(), 0.25);
  EXPECT_FALSE(range->Contains(-0.001));
  EXPECT_TRUE(range->Contains(0.0));
  EXPECT_TRUE(range->Contains(5.0));

  // Any non-zero flag means on and is read back as 1, so 7 becomes 1. The lower bound is now off,
  // which lets -5.0 through.
  range->SetRange(0.0, 0, 1.0, 7);
  EXPECT_EQ(range->GetMaxFlag(), 1);
  EXPECT_TRUE(range->Contains(-5.0));
  EXPECT_FALSE(range->Contains(1.5));
  // A bound itself belongs to the range.
  EXPECT_TRUE(range->Contains(1.0));
}
} // namespace
