//===- KELMagnitudeFieldsTest.cpp - Numbers with units --------------------===//
#include "KELControlsTestInstallation.h"

#include "KELKnwGlobalFunctions.h"

namespace {
// The tests take units and magnitudes from this dictionary, so their expectations rest on its
// definitions and not on copies of them.
KELSmartPtr<KELKnwParmDictionary> Dictionary() {
  KELKnwGlobalFunctions::InitializeLiteralsEnvironment();
  KELSmartPtr<KELKnwParmDictionary> dictionary;
  KELKnwGlobalFunctions::GetParmDictionary(dictionary);
  return dictionary;
}

// Plays the part of the form: it changes the control's own parameter first and then reports the
// change. The number is in base units, and the control converts it before storing. Without a
// parameter there is nothing to change, so the result is E_FAIL.
HRESULT ChangeTo(KELCAfrPreferenceControl &control, double baseValue) {
  KELIKnwParm *parameter = control.GetParameter();
  if (!parameter)
    return E_FAIL;
  parameter->SetValue(baseValue);
  KELUnicodeString status;
  return control.OnValueChanged(control.GetSettingName(), parameter, "ValueChanged", status);
}

// Gives null both when the field is missing and when it holds a value of another kind.
KELIKnwParm *ParameterOfField(const KELControlsTestInstallation &installation, const char *formItem,
                              const char *field) {
  KELCAfrFormItemField *found = installation.Field(formItem, field);
  return found ? dynamic_cast<KELIKnwParm *>(found->GetValue()) : nullptr;
}
} // namespace

// Follows one percentage both ways: the stored 25 is held as 0.25, and a change to 0.4 is stored
// as 40. The text shown stays in percent throughout.
TEST(KELMagnitudeFields, PercentagesAreStoredInPercentAndHeldAsFractions) {
  KELControlsTestInstallation installation;
  // Stored before Build, because building the control reads the setting. The literal is a double
  // to match the data type of the control.
  installation.Store("Ratio", 25.0);
  auto control = installation.Build("double", "Ratio", "<double><min>0</min><max>100</max></double>", "Spinner",
                                    "Magnitude=PERCENTAGE");
  EXPECT_EQ(control->GetValueFieldName(), "KNW_Ratio");
  KELCAfrFormItemField *field = installation.Field("DoubleControlRatio", "KNW_Ratio");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->GetValueTypeName(), "KELIKnwParm");
  KELIKnwParm *parameter = ParameterOfField(installation, "DoubleControlRatio", "KNW_Ratio");
  ASSERT_TRUE(parameter);
  // The field and the control share one parameter object, so a change made through either is seen
  // by both.
  EXPECT_EQ(parameter, control->GetParameter());
  EXPECT_EQ(parameter->GetName(), "Ratio_PERCENTAGE");
  EXPECT_EQ(parameter->GetMagnitude()->GetName(), "DIMENSIONLESS");
  EXPECT_DOUBLE_EQ(parameter->GetValue(), 0.25);
  EXPECT_EQ(parameter->GetMagnitude()->GetCurrentUnit()->GetName(), "PERCENTAGE");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("25"));
  ASSERT_TRUE(parameter->GetRange());
  EXPECT_DOUBLE_EQ(parameter->GetRange()->GetMax(), 1.0); // the range is held in base values

  EXPECT_EQ(ChangeTo(*control, 0.4), S_OK);
  // The fallback 0.0 also fixes the type that is read; it would come back if the setting could not
  // be read.
  EXPECT_DOUBLE_EQ(installation.Stored("Ratio", 0.0), 40.0);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("40"));
}

// The resource file names the storage unit and the range, and its 1 to 500 wins over the 0 to 1000
// of the metadata. The blanks around "mm" are ignored. All three range numbers are read as
// millimetres, so the step of 2 becomes 0.002.
TEST(KELMagnitudeFields, AnOverrideUnitInMillimetresStoresMillimetres) {
  KELControlsTestInstallation installation(
      "", "Len.OverrideStorageUnit = \" mm \";\nLen.Min = \"1\";\nLen.Max = \"500\";\nLen.StepValue = \"2\";\n");
  installation.Store("Len", 12);
  auto control =
      installation.Build("int", "Len", "<int><min>0</min><max>1000</max></int>", "", "Magnitude=length and more words");
  ASSERT_TRUE(control->GetParameter());
  EXPECT_TRUE(control->IsStorageUnitOverridden());
  EXPECT_EQ(control->GetStorageUnit()->GetName(), "mm");
  EXPECT_EQ(control->GetParameter()->GetName(), "Len_LENGTH");
  EXPECT_DOUBLE_EQ(control->GetParameter()->GetValue(), 0.012);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("12"));
  KELKnwParmRange *range = control->GetParameter()->GetRange();
  ASSERT_TRUE(range);
  EXPECT_DOUBLE_EQ(range->GetMin(), 0.001);
  EXPECT_DOUBLE_EQ(range->GetMax(), 0.5);
  EXPECT_DOUBLE_EQ(range->GetStep(), 0.002);
  EXPECT_EQ(range->GetMinFlag(), 1);
  EXPECT_EQ(range->GetMaxFlag(), 1);

  KELSmartPtr<KELIKnwUnit> millimetre = Dictionary()->FindUnit("mm");
  // 20 mm is handed over as the base value 0.02, as a form would report it.
  EXPECT_EQ(ChangeTo(*control, millimetre->ConvertToBaseValue(20)), S_OK);
  // The setting is an int. Converting 0.02 back need not give exactly 20 in binary floating point,
  // so the value must not be cut down to 19 on the way.
  EXPECT_EQ(installation.Stored("Len", 0), 20);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("20"));

  // Texts are in the storage unit, so "30" means 30 mm and the parameter holds 0.03.
  control->SetValueText("30");
  EXPECT_DOUBLE_EQ(control->GetParameter()->GetValue(), 0.03);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("30"));
}

// With no override the base unit of the magnitude is the storage unit, and 0.25 and 0.5 pass
// through unchanged in both directions.
TEST(KELMagnitudeFields, WithoutAnOverrideTheSettingHoldsBaseValues) {
  KELControlsTestInstallation installation;
  installation.Store("Len", 0.25);
  auto control =
      installation.Build("double", "Len", "<double><min>0</min><max>10</max></double>", "", "Magnitude=LENGTH");
  ASSERT_TRUE(control->GetParameter());
  EXPECT_FALSE(control->IsStorageUnitOverridden());
  EXPECT_DOUBLE_EQ(control->GetParameter()->GetValue(), 0.25);
  EXPECT_EQ(ChangeTo(*control, 0.5), S_OK);
  EXPECT_DOUBLE_EQ(installation.Stored("Len", 0.0), 0.5);
}

// The stored 5 lies above the maximum of 2, so the control starts with the default 1.5. The
// repository still holds 5 afterwards: building a control does not write its corrected value back.
TEST(KELMagnitudeFields, AStoredValueOutsideTheRangeGivesWayToTheDefault) {
  KELControlsTestInstallation installation("", "Len.Min = \"0\";\nLen.Max = \"2\";\nLen.Default = \"1.5\";\n");
  installation.Store("Len", 5.0);
  auto control = installation.Build("double", "Len", "<double/>", "", "Magnitude=LENGTH");
  ASSERT_TRUE(control->GetParameter());
  EXPECT_DOUBLE_EQ(control->GetParameter()->GetValue(), 1.5);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1.5"));
  EXPECT_DOUBLE_EQ(installation.Stored("Len", 0.0), 5.0);
}

// The control keeps a display unit and the form field has a unit of its own. SetUnit moves both,
// while SetUnitRange changes the field's unit and leaves the control's display unit alone.
TEST(KELMagnitudeFields, UnitsAreChosenByNameIgnoringCaseOrByRange) {
  KELControlsTestInstallation installation;
  auto control = installation.Build("double", "Len", "<double/>", "", "Magnitude=LENGTH");
  KELCAfrFormItemField *field = installation.Field("DoubleControlLen", "KNW_Len");
  ASSERT_TRUE(field);
  KELSmartPtr<KELIKnwMagnitude> length = Dictionary()->FindMagnitude("LENGTH");
  EXPECT_EQ(control->GetUnit(), KELUnicodeString(length->GetUnitForRange(1)->GetName()));

  control->SetUnit("KM");
  EXPECT_EQ(control->GetUnit(), KELUnicodeString("km"));
  auto *unit = dynamic_cast<KELIKnwUnit *>(field->GetUnit());
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->GetName(), "km");
  // An unknown name is ignored, so the earlier choice stays.
  control->SetUnit("furlong");
  EXPECT_EQ(control->GetUnit(), KELUnicodeString("km"));

  control->SetUnitRange(4);
  unit = dynamic_cast<KELIKnwUnit *>(field->GetUnit());
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->GetName(), length->GetUnitForRange(4)->GetName());
  EXPECT_EQ(control->GetUnit(), KELUnicodeString("km")) << "a range does not change the display unit";
  // A range number out of bounds clears the field's unit instead of keeping the one from range 4,
  // so code that reads it must expect null.
  control->SetUnitRange(7);
  EXPECT_EQ(field->GetUnit(), nullptr);
}

TEST(KELMagnitudeFields, UnknownNamesAreReportedAndFallBack) {
  {
    // The inner blocks keep the two installations apart. The destructor forgets the catalog
    // configuration, so the first must be gone before the second sets up its own.
    KELControlsTestInstallation installation;
    testing::internal::CaptureStdout();
    // The last argument is an indent of 1, which is why the form item still has an "Indentation"
    // field below.
    auto control = installation.Build("double", "Len", "<double/>", "", "Magnitude=WOBBLE", 1);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Magnitude with name: WOBBLE is not defined \n"), std::string::npos) << printed;
    EXPECT_EQ(control->GetParameter(), nullptr);
    // An unknown magnitude leaves the form item without a number field; no plain spinner takes its
    // place.
    EXPECT_EQ(installation.FormItem("DoubleControlLen")->GetFieldNames(), (KELListValKELString{"Indentation"}));
  }
  {
    KELControlsTestInstallation installation("", "Len.OverrideStorageUnit = \"parsec\";\n");
    installation.Store("Len", 3.0);
    testing::internal::CaptureStdout();
    auto control = installation.Build("double", "Len", "<double/>", "", "Magnitude=LENGTH");
    std::string printed = testing::internal::GetCapturedStdout();
    // The unit name is printed in capitals although the resource text has "parsec".
    EXPECT_NE(printed.find("Unit with name: PARSEC is not found in KNW Dictionary \n"), std::string::npos) << printed;
    EXPECT_FALSE(control->IsStorageUnitOverridden());
    ASSERT_TRUE(control->GetParameter());
    EXPECT_DOUBLE_EQ(control->GetParameter()->GetValue(), 3.0) << "the base unit stores the value";
  }
}

// The bounds are points on the scale and take the offset: -10 becomes 263.15. The step is a
// distance between points, so 5 stays 5; adding the offset would make it 278.15.
TEST(KELMagnitudeFields, AStepInAUnitWithAnOffsetStaysADifference) {
  KELControlsTestInstallation installation(
      "", "Heat.OverrideStorageUnit = \"degC\";\nHeat.Min = \"-10\";\nHeat.Max = \"40\";\nHeat.StepValue = \"5\";\n");
  installation.Store("Heat", 20.0);
  auto control = installation.Build("double", "Heat", "<double/>", "", "Magnitude=TEMPERATURE");
  ASSERT_TRUE(control->GetParameter());
  EXPECT_DOUBLE_EQ(control->GetParameter()->GetValue(), 293.15);
  KELKnwParmRange *range = control->GetParameter()->GetRange();
  ASSERT_TRUE(range);
  EXPECT_DOUBLE_EQ(range->GetMin(), 263.15);
  EXPECT_DOUBLE_EQ(range->GetMax(), 313.15);
  EXPECT_DOUBLE_EQ(range->GetStep(), 5.0);
}
