//===- KELChoiceSwitchesTest.cpp - Choices with the label click and non-editable combo switches on -===//
#include "KELChoicesTestInstallation.h"
#include "KELScopedFeatureSwitches.h"

namespace {
// Builds int controls for a setting "Grid" with one feature switch turned on, and reads back the
// form items and fields that result. The catalog texts title the values 0, 1 and 3 and set the
// highest index to 3. Each test makes its scoped switch before the installation and the control,
// so the switch is already on when the fields are built.
const char *const kTitles = "Grid0.Title = \"Zero\";\nGrid1.Title = \"One\";\nGrid3.Title = \"Three\";\n"
                            "Grid.MaxIndex = \"3\";\n";
} // namespace

TEST(KELCAfrIntControl, WithLabelClicksARadioOptionIsOneFieldNamedLikeItsKey) {
  KELScopedFeatureSwitches labelClick{{"MePref_RadioButton_CheckButton_label_click", 1}};
  KELChoicesTestInstallation installation(kTitles);
  installation.Store("Grid", 3);
  auto control = installation.Build("int", "Grid", "<int/>", "Radio");
  KELCAfrFormItem *option = installation.FormItem("RadioControl3");
  ASSERT_TRUE(option);
  EXPECT_EQ(option->GetFieldNames(), KELListValKELString{"Grid3"});
  KELCAfrFormItemField *field = option->FindField("Grid3");
  EXPECT_EQ(field->GetRepresentation(), "Radio");
  // The option of the stored value holds 1 and the others hold 0: with 3 stored, Grid3 reads 1 and
  // Grid0 reads 0.
  EXPECT_EQ(IntOf(field->GetValue()), 1);
  EXPECT_TRUE(field->GetTweakerClass().IsEmpty());
  EXPECT_EQ(field->GetTitle(), KELUnicodeString("Three")) << "the option's one field shows its title";
  EXPECT_EQ(field->GetLabelDimension(), (KELMathPoint2Df{60, 20}));
  EXPECT_EQ(IntOf(installation.Field("RadioControl0", "Grid0")->GetValue()), 0);

  EXPECT_EQ(Report(*control, BoxInt(1).Get(), "Grid1", "OnlyUnboxNew"), KELUnicodeString("1"));
  Report(*control, BoxInt(1).Get(), "Grid1");
  // The 0 tells that Grid3 was switched off. It must not be stored as a value, or the setting
  // would lose the 1 just chosen through Grid1.
  Report(*control, BoxInt(0).Get(), "Grid3");
  EXPECT_EQ(installation.Stored("Grid", -1), 1);

  // The control's form item and value field follow the chosen option, so both names move to those
  // of option 0.
  control->SetValueText("0");
  EXPECT_EQ(control->GetFormItemName(), "RadioControl0");
  EXPECT_EQ(control->GetValueFieldName(), "Grid0");
  EXPECT_EQ(IntOf(installation.Field("RadioControl0", "Grid0")->GetValue()), 1);
}

TEST(KELCAfrIntControl, TheNonEditableSwitchReachesTheComboChoices) {
  KELScopedFeatureSwitches nonEditable{{"MePref_Non_Editable_Combo", 1}};
  KELChoicesTestInstallation installation(kTitles);
  installation.Build("int", "Grid", "<int/>", "Combo");
  KELCAfrFormItemField *field = installation.Field("IntControlGrid", "ListOfUnicodeStringGrid");
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->IsNonEditable());
}
