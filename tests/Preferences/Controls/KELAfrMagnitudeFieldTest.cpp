//===- KELAfrMagnitudeFieldTest.cpp - A number with units, on its own -----===//
#include "KELAfrMagnitudeField.h"

#include "KELKnwGlobalFunctions.h"

#include <gtest/gtest.h>

namespace {
// Initialises the literals environment before asking for the dictionary, so a test can call this
// without relying on an earlier test having done so. The smart pointer handed back keeps a
// reference for the caller.
KELSmartPtr<KELKnwParmDictionary> Dictionary() {
  KELKnwGlobalFunctions::InitializeLiteralsEnvironment();
  KELSmartPtr<KELKnwParmDictionary> dictionary;
  KELKnwGlobalFunctions::GetParmDictionary(dictionary);
  return dictionary;
}

/// A parameter of another field, as a form reports it.
KELSmartPtr<KELIKnwParm> Reported(const char *magnitude, double baseValue) {
  // Initialised here as well, because the factory is fetched before Dictionary() gets its turn
  // below.
  KELKnwGlobalFunctions::InitializeLiteralsEnvironment();
  KELSmartPtr<KELKnwVolatileFactory> factory;
  KELKnwGlobalFunctions::GetVolatileFactory(factory);
  // The number is given in base units: 0.02 for LENGTH means 20 mm. The temporary pointers behind
  // Get() live until the whole expression ends, so the magnitude stays alive during CreateParm.
  return factory->CreateParm(Dictionary()->FindMagnitude(magnitude).Get(), "Reported", baseValue);
}

// A null unit becomes a readable text, so a missing unit fails a comparison instead of being
// dereferenced.
KELString UnitName(KELIKnwUnit *unit) { return unit ? unit->GetName() : KELString("(none)"); }
} // namespace

// Takes one field per row through Make, StoredValueOf, SetStoredValue and ApplyRange. In the "mm"
// row the stored 12 becomes 0.012 in base units, a reported 0.02 reads back as 20, and the range 1
// to 500 becomes 0.001 to 0.5.
TEST(KELAfrMagnitudeField, StorageUnitsConvertValuesAndRanges) {
  struct Case {
    const char *moreInfo;
    const char *overrideUnit;
    // The magnitude the parameter really has. It differs from the name in the more info for
    // percentages, which are held as DIMENSIONLESS.
    const char *magnitude;
    double stored;
    const char *storageUnit;
    bool overridden;
    double baseValue;
    double reportedBase;
    double reportedStored;
    // Given in the storage unit; the three base numbers that follow are the same range after
    // conversion.
    KELAfrMagnitudeField::Range range;
    double baseMin, baseMax, baseStep;
  };
  const Case cases[] = {
      {"Magnitude=LENGTH", "", "LENGTH", 0.25, "m", false, 0.25, 0.5, 0.5, {1, 500, 2}, 1, 500, 2},
      {"Magnitude=length and more words",
       "mm",
       "LENGTH",
       12,
       "mm",
       true,
       0.012,
       0.02,
       20,
       {1, 500, 2},
       0.001,
       0.5,
       0.002},
      {"Magnitude=PERCENTAGE", "", "DIMENSIONLESS", 25, "PERCENTAGE", false, 0.25, 0.4, 40, {0, 100, 5}, 0, 1, 0.05},
      // Percent is the storage unit of a percentage whatever the override says.
      {"Magnitude=PERCENTAGE", "mm", "DIMENSIONLESS", 25, "PERCENTAGE", false, 0.25, 0.4, 40, {0, 100, 5}, 0, 1, 0.05},
      // An unknown override leaves the base unit storing the value.
      {"Magnitude=LENGTH", "parsec", "LENGTH", 3, "m", false, 3, 4, 4, {0, 10, 1}, 0, 10, 1},
      // A step is a difference: the offset of degrees Celsius stays out of it.
      {"Magnitude=TEMPERATURE",
       "degC",
       "TEMPERATURE",
       20,
       "degC",
       true,
       293.15,
       300.15,
       27,
       {-10, 40, 5},
       263.15,
       313.15,
       5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.moreInfo) + " / " + c.overrideUnit);
    KELAfrMagnitudeField field(KELUnicodeString("Len"), c.moreInfo);
    // Make prints a message for an unknown unit such as "parsec"; the capture keeps it out of the
    // test output. Google Test allows one capture of stdout at a time, so it has to end before the
    // next row starts another.
    testing::internal::CaptureStdout();
    EXPECT_EQ(field.Make(c.overrideUnit, c.stored), KELAfrMagnitudeField::Outcome::Made);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(field.GetParameter());
    // The parameter is named after the magnitude asked for, so a percentage gives "Len_PERCENTAGE"
    // although its magnitude is DIMENSIONLESS.
    EXPECT_EQ(field.GetParameter()->GetName(), "Len_" + field.GetMagnitudeName());
    EXPECT_EQ(field.GetParameter()->GetMagnitude()->GetName(), c.magnitude);
    EXPECT_EQ(UnitName(field.GetStorageUnit()), c.storageUnit);
    // True when the override is really in use: "mm" for a percentage and the unknown "parsec" both
    // leave it false.
    EXPECT_EQ(field.IsStorageUnitOverridden(), c.overridden);
    EXPECT_NEAR(field.GetParameter()->GetValue(), c.baseValue, 1e-9);

    // This parameter is separate from the field's own and holds another number, so the check shows
    // that StoredValueOf reads its argument. In the "mm" row the field still holds 0.012 while
    // 0.02 is reported.
    KELSmartPtr<KELIKnwParm> reported = Reported(c.magnitude, c.reportedBase);
    EXPECT_NEAR(field.StoredValueOf(reported.Get()), c.reportedStored, 1e-9);
    ASSERT_TRUE(field.SetStoredValue(c.reportedStored));
    EXPECT_NEAR(field.GetParameter()->GetValue(), c.reportedBase, 1e-9) << "stored and base values round-trip";

    // The range comes after the value checks, because a value may lie outside it: in the first row
    // 0.5 is below the minimum of 1.
    ASSERT_TRUE(field.ApplyRange(c.range));
    KELKnwParmRange *range = field.GetParameter()->GetRange();
    EXPECT_NEAR(range->GetMin(), c.baseMin, 1e-9);
    EXPECT_NEAR(range->GetMax(), c.baseMax, 1e-9);
    EXPECT_NEAR(range->GetStep(), c.baseStep, 1e-9);
  }
}

// The name is the first word after the equals sign, with blanks skipped and letters raised to
// capitals: "  angle RuntimeValues" gives ANGLE. "Size=LENGTH" yields a name and is still not
// wanted, so a name alone does not tell whether the field applies.
TEST(KELAfrMagnitudeField, TheMoreInfoNamesTheMagnitude) {
  struct Case {
    const char *moreInfo;
    bool wanted;
    const char *name;
  };
  const Case cases[] = {
      {"Magnitude=LENGTH", true, "LENGTH"}, {"Magnitude=  angle RuntimeValues", true, "ANGLE"},
      {"Magnitude=\ttime", true, "TIME"},   {"Magnitude=", false, ""},
      {"RuntimeValues", false, ""},         {"Size=LENGTH", false, "LENGTH"},
  };
  for (const Case &c : cases) {
    KELAfrMagnitudeField field(KELUnicodeString("Len"), c.moreInfo);
    EXPECT_EQ(field.IsWanted(), c.wanted) << c.moreInfo;
    EXPECT_EQ(field.GetMagnitudeName(), c.name) << c.moreInfo;
  }
  KELAfrMagnitudeField field(KELUnicodeString("Len"), "Magnitude=LENGTH");
  // The field name is built from the setting name without the magnitude, unlike the parameter name
  // "Len_LENGTH".
  EXPECT_EQ(field.FieldName(), "KNW_Len");
}

// After a failed Make there is no parameter, and the methods that need one answer false or null.
// StoredValueOf goes on working, since it takes its number from the parameter passed in.
TEST(KELAfrMagnitudeField, WithoutAParameterNothingConvertsAndNothingIsSet) {
  KELAfrMagnitudeField unknown(KELUnicodeString("Len"), "Magnitude=WOBBLE");
  testing::internal::CaptureStdout();
  EXPECT_EQ(unknown.Make("", 1.0), KELAfrMagnitudeField::Outcome::UnknownMagnitude);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Magnitude with name: WOBBLE is not defined"),
            std::string::npos);
  EXPECT_EQ(unknown.GetParameter(), nullptr);
  EXPECT_FALSE(unknown.SetStoredValue(2.0));
  EXPECT_FALSE(unknown.ApplyRange({0, 1, 1}));
  KELSmartPtr<KELIKnwUnit> unit;
  // False here means that there is no magnitude to ask. A range number out of bounds on a working
  // field gives true with a null unit instead.
  EXPECT_FALSE(unknown.UnitForRange(1, unit));
  EXPECT_EQ(unknown.ChooseDisplayUnit(KELUnicodeString("mm")), nullptr);

  // A reported parameter still gives its number, in percent when the more
  // info says so; a value of another kind gives 0.
  KELAfrMagnitudeField percent(KELUnicodeString("Ratio"), "Magnitude=PERCENTAGE");
  // Make was not called on this field: the more info alone is enough to turn the fraction 0.3 into
  // 30 percent.
  EXPECT_NEAR(percent.StoredValueOf(Reported("DIMENSIONLESS", 0.3).Get()), 30, 1e-9);
  // With no storage unit to convert to, the base value comes back unchanged.
  EXPECT_NEAR(unknown.StoredValueOf(Reported("LENGTH", 0.3).Get()), 0.3, 1e-9);
  EXPECT_EQ(unknown.StoredValueOf(nullptr), 0.0);
}

TEST(KELAfrMagnitudeField, DisplayUnitsAreChosenByNameOrRange) {
  KELAfrMagnitudeField field(KELUnicodeString("Len"), "Magnitude=LENGTH");
  ASSERT_EQ(field.Make("mm", 5), KELAfrMagnitudeField::Outcome::Made);
  KELSmartPtr<KELIKnwMagnitude> length = Dictionary()->FindMagnitude("LENGTH");
  // The display unit starts as the dictionary's unit for range 1, whatever unit stores the value.
  // Comparing with the dictionary avoids fixing a unit name here.
  EXPECT_EQ(UnitName(field.GetDisplayUnit()), length->GetUnitForRange(1)->GetName());

  EXPECT_EQ(UnitName(field.ChooseDisplayUnit(KELUnicodeString("KM"))), "km");
  EXPECT_EQ(UnitName(field.GetDisplayUnit()), "km");
  // Null reports that the name was not found; it does not mean that the display unit was cleared,
  // as the next check shows.
  EXPECT_EQ(field.ChooseDisplayUnit(KELUnicodeString("furlong")), nullptr);
  EXPECT_EQ(UnitName(field.GetDisplayUnit()), "km") << "an unknown name keeps the display unit";
  EXPECT_EQ(UnitName(field.GetStorageUnit()), "mm") << "the display unit never changes what is stored";

  KELSmartPtr<KELIKnwUnit> unit;
  ASSERT_TRUE(field.UnitForRange(4, unit));
  EXPECT_EQ(UnitName(unit.Get()), length->GetUnitForRange(4)->GetName());
  // On the first pass the pointer still holds the unit of range 4, so finding null proves that the
  // call clears it. The call itself succeeds, so the caller has to check the unit as well as the
  // result.
  for (int outside : {0, 7}) {
    ASSERT_TRUE(field.UnitForRange(outside, unit));
    EXPECT_EQ(unit.Get(), nullptr) << outside;
  }
}
