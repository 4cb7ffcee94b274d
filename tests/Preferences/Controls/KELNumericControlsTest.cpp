//===- KELNumericControlsTest.cpp - Spin boxes and sliders of numbers -----===//
#include "KELControlsTestInstallation.h"

#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELCAfrIntControl.h"
#include "KELEnvironment.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {
// A null pointer or a box of another kind gives INT_MIN, because dynamic_cast yields null in both
// cases. A missing field value then fails the comparison with the expected number instead of
// crashing the test.
int IntOf(KELBaseUnknown *value) {
  auto *boxed = dynamic_cast<KELBoxingOfint *>(value);
  return boxed ? boxed->GetValue() : INT_MIN;
}

// NAN equals nothing, not even itself, so a null value or an int box can never satisfy EXPECT_EQ.
// Each comparison made through this helper therefore also checks that the field holds a double
// box.
double DoubleOf(KELBaseUnknown *value) {
  auto *boxed = dynamic_cast<KELBoxingOfdouble *>(value);
  return boxed ? boxed->GetValue() : NAN;
}

// In a call such as Change(*control, BoxDouble(0.5).Get()) the returned pointer is a temporary
// that lives until the end of the full expression, so the raw pointer is valid during the call.
// Don't keep that raw pointer in a variable.
KELSmartPtr<KELBaseUnknown> BoxDouble(double value) {
  return KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfdouble(value));
}

// Sends a value to the control under its own setting name. OnValueChanged can write an answer into
// the status text, but here that text is a local that is dropped on return, so tests that check
// the answer call OnValueChanged themselves.
HRESULT Change(KELCAfrPreferenceControl &control, KELBaseUnknown *value, const char *status = "") {
  KELUnicodeString inOut(status);
  return control.OnValueChanged(control.GetSettingName(), value, "ValueChanged", inOut);
}

// The wide metadata range for the int tests. Where a test also gives resource bounds, these differ
// from 0 and 100, so the bound found on the field tells which source won.
constexpr const char *kIntRange = "<int><min>0</min><max>100</max></int>";
} // namespace

// The resource range 0 to 10 wins over the metadata range 0 to 100, so the stored 12 is shown as
// 10. The bound applies to what is shown, and building the control must not write it back.
TEST(KELCAfrIntControl, StoredValueOutsideTheResourceRangeIsShownAtTheBoundAndKeptStored) {
  KELControlsTestInstallation installation("", "Grid.Min = \"0\";\nGrid.Max = \"10\";\n");
  installation.Store("Grid", 12);
  auto control = installation.Build("int", "Grid", kIntRange);
  ASSERT_TRUE(control);

  EXPECT_EQ(control->GetFormItemName(), "IntControlGrid");
  EXPECT_EQ(control->GetValueFieldName(), "SpinnerGrid");
  EXPECT_EQ(control->GetRepresentationType(), "Spinner");
  KELCAfrFormItemField *field = installation.Field("IntControlGrid", "SpinnerGrid");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->GetValueTypeName(), "int");
  EXPECT_EQ(IntOf(field->GetValue()), 10);
  EXPECT_EQ(IntOf(field->GetMinimum()), 0);
  EXPECT_EQ(IntOf(field->GetMaximum()), 10);
  EXPECT_EQ(field->GetTweakerClass(), "KELAfrCtlTweakerSpinBox");
  EXPECT_EQ(field->GetDimension(), KELMathPoint2Df(100, 21));
  EXPECT_EQ(installation.Field("IntControlGrid", "Grid")->GetLabelDimension(), KELMathPoint2Df(60, 21));
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("10"));
  // Still 12 although the field and the text say 10. The setting changes only with the value
  // change below, which moves the store and the text to 7 together.
  EXPECT_EQ(installation.Stored("Grid", 0), 12);

  EXPECT_EQ(Change(*control, BoxInt(7).Get()), S_OK);
  EXPECT_EQ(installation.Stored("Grid", 0), 7);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("7"));
}

// With the minimum of 5 in force the stored 2 would be shown as 5. The flag "0" removes that
// bound, so 2 is shown as it is, while the maximum, which has no flag, stays at 50.
TEST(KELCAfrIntControl, AMinFlagOfZeroTurnsTheMinimumOff) {
  KELControlsTestInstallation installation("", "Grid.Min = \"5\";\nGrid.MinFlag = \"0\";\nGrid.Max = \"50\";\n");
  installation.Store("Grid", 2);
  auto control = installation.Build("int", "Grid", kIntRange);
  KELCAfrFormItemField *field = installation.Field("IntControlGrid", "SpinnerGrid");
  ASSERT_TRUE(field);
  // Null means that the field has no lower bound at all: the metadata minimum of 0 does not step
  // in for the one that was turned off.
  EXPECT_EQ(field->GetMinimum(), nullptr);
  EXPECT_EQ(IntOf(field->GetMaximum()), 50);
  EXPECT_EQ(IntOf(field->GetValue()), 2);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("2"));
}

// The metadata range decides what "Undef" becomes. Without min and max there is nothing to spin
// through, so the control is a radio group and no SpinnerChoice field is made; with 0 to 100 it is
// a spin box.
TEST(KELCAfrIntControl, WithoutARangeAnUndefItemIsARadioGroupAndWithOneASpinBox) {
  KELControlsTestInstallation installation;
  auto radio = installation.Build("int", "Choice", "<int/>", "Undef");
  EXPECT_EQ(radio->GetRepresentationType(), "Radio");
  EXPECT_EQ(installation.Field("IntControlChoice", "SpinnerChoice"), nullptr);

  auto spin = installation.Build("int", "Count", kIntRange, "Undef");
  EXPECT_EQ(spin->GetRepresentationType(), "Spinner");
  EXPECT_TRUE(installation.Field("IntControlCount", "SpinnerCount"));
}

// Nothing is stored in these cases, so the control has to find a start value: first the resource
// default, then the metadata default, then 1.
TEST(KELCAfrIntControl, DefaultsComeFromTheResourceElseTheMetadata) {
  struct Case {
    const char *resources;
    const char *metadata;
    const char *shown;
  };
  // In the second row both sources name a default, and 60 from the resources beats 40 from the
  // metadata. In the last row "lots" is no number and so does not count as a default, and the
  // metadata has none, which leaves 1.
  const Case cases[] = {
      {"", "<int><min>0</min><max>100</max><default><value>40</value></default></int>", "40"},
      {"Grid.Default = \"60\";\n", "<int><min>0</min><max>100</max><default><value>40</value></default></int>", "60"},
      {"", "<int><min>0</min><max>100</max></int>", "1"},
      {"Grid.Default = \"lots\";\n", "<INT><MIN>0</MIN><Max>100</Max></INT>", "1"}, // names ignore case
  };
  for (const Case &c : cases) {
    KELControlsTestInstallation installation("", c.resources);
    auto control = installation.Build("int", "Grid", c.metadata);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.shown)) << c.resources << c.metadata;
  }
}

// The last argument of Build, 1, asks for indentation, which appears as an extra field in front of
// the label and the value. The value field keeps the name SpinnerGrid even when it is a slider, so
// lookups by name work for both.
TEST(KELCAfrIntControl, SliderAndIndentation) {
  KELControlsTestInstallation installation;
  installation.Store("Grid", 30);
  auto control = installation.Build("int", "Grid", kIntRange, "Slider", "", 1);
  EXPECT_EQ(control->GetRepresentationType(), "Slider");
  EXPECT_EQ(installation.Field("IntControlGrid", "SpinnerGrid")->GetTweakerClass(), "KELAfrCtlTweakerSlider");
  // The order is part of the check: indentation first, then the label, which bears the bare
  // setting name, then the value field.
  EXPECT_EQ(installation.FormItem("IntControlGrid")->GetFieldNames(),
            (KELListValKELString{"Indentation", "Grid", "SpinnerGrid"}));
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("30"));
}

// The status text carries the request in and the answer out: "OnlyUnboxNew" goes in and is
// replaced by "9", the text of the new value. Neither the store nor the shown text may move from
// 5.
TEST(KELCAfrIntControl, OnlyUnboxNewAnswersTheTextAndChangesNothing) {
  KELControlsTestInstallation installation;
  installation.Store("Grid", 5);
  auto control = installation.Build("int", "Grid", kIntRange);
  KELUnicodeString status("OnlyUnboxNew");
  EXPECT_EQ(control->OnValueChanged("Grid", BoxInt(9).Get(), "ValueChanged", status), S_OK);
  EXPECT_EQ(status, KELUnicodeString("9"));
  EXPECT_EQ(installation.Stored("Grid", 0), 5);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("5"));
}

TEST(KELCAfrIntControl, AValueOfAnotherKindIsRefused) {
  KELControlsTestInstallation installation;
  installation.Store("Grid", 5);
  auto control = installation.Build("int", "Grid", kIntRange);
  // Null stands for the value that cannot be unboxed. The call has to fail before anything is
  // written, which is why the stored 5 is read again afterwards.
  EXPECT_EQ(Change(*control, nullptr), E_INVALIDARG);
  EXPECT_EQ(installation.Stored("Grid", 0), 5);
}

TEST(KELCAfrIntControl, RefreshShowsOnlyWhatChangedAndNothingBeforeAValueWasShown) {
  KELControlsTestInstallation installation;
  // Created directly and never built, so this control has shown no value. A refresh must then
  // leave its text empty even though a 5 is stored.
  auto unbuilt = KELCAfrPreferenceControl::CreateForDataType(
      "int", installation.ArgumentsFor("Grid", installation.Metadata(kIntRange)));
  installation.Store("Grid", 5);
  unbuilt->RefreshFromSetting();
  EXPECT_TRUE(unbuilt->GetValueText().IsEmpty());

  auto control = installation.Build("int", "Grid", kIntRange);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("5"));
  // The new value goes to the store without passing through the control. After the refresh both
  // the text and the field must show 8; checking only one of them would miss a control that
  // updates half of its state.
  installation.Store("Grid", 8);
  control->RefreshFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("8"));
  EXPECT_EQ(IntOf(installation.Field("IntControlGrid", "SpinnerGrid")->GetValue()), 8);
}

// The setting is still unstored when the control is built, so 44 can only have come from the later
// LoadFromSetting call.
TEST(KELCAfrIntControl, LoadFromSettingShowsTheStoredValue) {
  KELControlsTestInstallation installation;
  auto control = installation.Build("int", "Grid", kIntRange);
  installation.Store("Grid", 44);
  control->LoadFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("44"));
  EXPECT_EQ(IntOf(installation.Field("IntControlGrid", "SpinnerGrid")->GetValue()), 44);
}

// The text and the field are two separate states. A text that is a number sets both; "not a
// number" is kept as the text, while the field stays at the last good value, 17.
TEST(KELCAfrIntControl, SetValueTextShowsTheNumberAndKeepsTheTextWithoutTheForm) {
  KELControlsTestInstallation installation;
  auto control = installation.Build("int", "Grid", kIntRange);
  control->SetValueText("17");
  EXPECT_EQ(IntOf(installation.Field("IntControlGrid", "SpinnerGrid")->GetValue()), 17);
  control->SetValueText("not a number");
  EXPECT_EQ(IntOf(installation.Field("IntControlGrid", "SpinnerGrid")->GetValue()), 17);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("not a number"));

  // With its content cleared the form has no field left to update. The control must cope with that
  // and still answer the new text, so the text cannot be read back from the field.
  installation.form->ClearContent();
  control->SetValueText("23");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("23"));
}

// The form works with int boxes although the setting is a short: the change sends BoxInt(4), and
// the control converts it. The casts make the arguments of Store and Stored shorts, so that the
// setting is written and read as that type.
TEST(KELCAfrShortControl, StoresShorts) {
  KELControlsTestInstallation installation;
  installation.Store("Small", static_cast<short>(-3));
  auto control = installation.Build("short", "Small", "<short><min>-10</min><max>10</max></short>");
  EXPECT_EQ(control->GetFormItemName(), "ShortControlSmall");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("-3"));
  Change(*control, BoxInt(4).Get());
  EXPECT_EQ(installation.Stored("Small", static_cast<short>(0)), 4);
}

// 4000000000 is above the largest 32-bit int, 2147483647, so an int box could not carry it. A
// double holds every 32-bit unsigned value exactly, which is why the comparisons here can be
// exact.
TEST(KELCAfrUIntControl, ASpinBoxOfUnsignedValuesHoldsDoubles) {
  KELControlsTestInstallation installation;
  installation.Store("Big", 4000000000u);
  auto control = installation.Build("uint", "Big", "<uint><min>0</min><max>4294967295</max></uint>");
  KELCAfrFormItemField *field = installation.Field("UIntControlBig", "SpinnerBig");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->GetValueTypeName(), "double");
  EXPECT_EQ(field->GetTweakerClass(), "KELAfrCtlTweakerDoubleSpinBox");
  EXPECT_EQ(DoubleOf(field->GetValue()), 4000000000.0);
  // A whole number is written with all its digits, without a decimal point or an exponent,
  // although the field holds a double.
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("4000000000"));

  control->SetValueText("17");
  EXPECT_EQ(DoubleOf(field->GetValue()), 17.0);
  Change(*control, BoxDouble(3000000000.0).Get());
  EXPECT_EQ(installation.Stored("Big", 0u), 3000000000u);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3000000000"));
}

// The size "*" declares an array of values. The range still leads to a spin box, but setting a
// text does not alter what is shown, and a change from the form does not reach the store.
TEST(KELCAfrUIntControl, AValueArrayIsNeitherShownNorWritten) {
  KELControlsTestInstallation installation;
  auto control = installation.Build("uint", "Many", "<uint size=\"*\"><min>0</min><max>9</max></uint>");
  EXPECT_TRUE(installation.Field("UIntControlMany", "SpinnerMany"));
  KELUnicodeString shown = control->GetValueText();
  control->SetValueText("5");
  EXPECT_EQ(control->GetValueText(), shown);
  Change(*control, BoxDouble(5).Get());
  // Stored answers its second argument when the setting has no value, so getting 77 back shows
  // that the 5 was not written. An unlikely fallback is used so that a written value could not be
  // mistaken for it.
  EXPECT_EQ(installation.Stored("Many", 77u), 77u);

  auto single = installation.Build("uint", "One", "<uint size=\"4\"/>");
  EXPECT_EQ(single->GetRepresentationType(), "Radio");
}

// For doubles -1.0 is the mark for "no value". At build time it makes the control use the default,
// 2.5, and at a later refresh it leaves the value already shown in place.
TEST(KELCAfrDoubleControl, AStoredMinusOneCountsAsNotStored) {
  KELControlsTestInstallation installation;
  const char *metadata = "<double><default><value>1.5</value><value>2.5</value></default></double>";
  installation.Store("Tolerance", -1.0);
  auto control = installation.Build("double", "Tolerance", metadata);
  EXPECT_EQ(control->GetFormItemName(), "DoubleControlTolerance");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("2.5")); // the last default value counts
  KELCAfrFormItemField *field = installation.Field("DoubleControlTolerance", "SpinnerTolerance");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->GetValueTypeName(), "double");
  EXPECT_EQ(field->GetTweakerClass(), "KELAfrCtlTweakerDoubleSpinBox");
  EXPECT_EQ(field->GetMinimum(), nullptr); // min = max = 1 without a range
  EXPECT_EQ(field->GetMaximum(), nullptr);

  installation.Store("Tolerance", 3.25);
  control->RefreshFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3.25"));
  // A refresh that meets -1.0 does not go back to the default of 2.5: the text and the field both
  // keep 3.25 from the refresh before.
  installation.Store("Tolerance", -1.0);
  control->RefreshFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3.25"));
  EXPECT_EQ(DoubleOf(field->GetValue()), 3.25);
}

// Each case stores a value outside or against its bounds, then checks three things apart: whether
// the field has bounds, what it shows, and that the store still holds the original number.
TEST(KELCAfrDoubleControl, ReversedOrEqualResourceBounds) {
  struct Case {
    const char *resources;
    double stored;
    bool hasMin;
    bool hasMax;
    double shown;
  };
  // Reversed bounds, 10 and 5, are dropped and the stored 3 is not shown either. With 4 and 4 the
  // stored 9 is first brought to 4 and then the bounds go. In the last row "0,5" and "7'5" are
  // read as 0.5 and 7.5, so 9 is shown as 7.5.
  const Case cases[] = {
      {"Tolerance.Min = \"10\";\nTolerance.Max = \"5\";\n", 3, false, false, 1.0},  // reversed: off, and 1.0
      {"Tolerance.Min = \"4\";\nTolerance.Max = \"4\";\n", 9, false, false, 4},     // equal: clamped, then off
      {"Tolerance.Min = \"0,5\";\nTolerance.Max = \"7'5\";\n", 9, true, true, 7.5}, // normalised texts
  };
  for (const Case &c : cases) {
    KELControlsTestInstallation installation("", c.resources);
    installation.Store("Tolerance", c.stored);
    auto control = installation.Build("double", "Tolerance", "<double/>");
    KELCAfrFormItemField *field = installation.Field("DoubleControlTolerance", "SpinnerTolerance");
    ASSERT_TRUE(field) << c.resources;
    // Only the presence of a bound is compared, since a bound that is turned off is a null pointer
    // and not some special number.
    EXPECT_EQ(field->GetMinimum() != nullptr, c.hasMin) << c.resources;
    EXPECT_EQ(field->GetMaximum() != nullptr, c.hasMax) << c.resources;
    EXPECT_EQ(DoubleOf(field->GetValue()), c.shown) << c.resources;
    EXPECT_EQ(installation.Stored("Tolerance", 0.0), c.stored) << c.resources;
  }
}

TEST(KELCAfrDoubleControl, SliderAndValueChanges) {
  KELControlsTestInstallation installation;
  auto control = installation.Build("double", "Ratio", "<double><min>0</min><max>2</max></double>", "Slider");
  EXPECT_EQ(installation.Field("DoubleControlRatio", "SpinnerRatio")->GetTweakerClass(),
            "KELAfrCtlTweakerDoubleSlider");
  Change(*control, BoxDouble(1.75).Get());
  EXPECT_EQ(installation.Stored("Ratio", 0.0), 1.75);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1.75"));
  control->SetValueText("1.75");
  // C number parsing such as strtod accepts "nan" as a value, so a parse that merely succeeds is
  // not enough. The field must stay at 1.75; a NaN in it would fail the comparison below.
  control->SetValueText("nan");
  EXPECT_EQ(DoubleOf(installation.Field("DoubleControlRatio", "SpinnerRatio")->GetValue()), 1.75)
      << "a text that is no number leaves the field";
}

// The double 0.1 has to be narrowed to the nearest float before it is stored, yet shown as "0.1"
// and not with the digits that widening the float brings out. Both kinds of repository must agree
// on this.
TEST(KELCAfrFloatControl, TheFloatNearestToATenthIsStoredAndShown) {
  for (bool newKind : {true, false}) {
    KELControlsTestInstallation installation("", "", newKind);
    auto control = installation.Build("float", "Scale", "<float><min>0</min><max>1</max></float>");
    EXPECT_EQ(control->GetFormItemName(), "FloatControlScale");
    EXPECT_EQ(Change(*control, BoxDouble(0.1).Get()), S_OK);
    EXPECT_EQ(installation.Stored("Scale", 0.0f), 0.1f);
    // Reading the setting as a double gives the widened float, about 0.10000000149, and not the
    // double 0.1. This shows that a float was stored and not the double that came from the form.
    EXPECT_EQ(installation.Stored("Scale", 0.0), static_cast<double>(0.1f));
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("0.1"));

    // 0.25 is a power of two and so exact in both types, which lets the field be compared with the
    // plain double.
    installation.Store("Scale", 0.25f);
    control->LoadFromSetting();
    EXPECT_EQ(DoubleOf(installation.Field("FloatControlScale", "SpinnerScale")->GetValue()), 0.25);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("0.25"));
  }
}

// The field holds a double, and plain widening would turn 1234.56f into 1234.56005859375. The
// expected values are the short decimals, so the control must convert by way of the decimal and
// not by a cast alone.
TEST(KELCAfrFloatControl, AFloatIsShownAsTheDecimalItStandsFor) {
  struct Case {
    const char *metadata;
    std::optional<float> stored;
    double shown;
  };
  // Every element is spelled out as Case so that the compiler can deduce the type of the braced
  // list, which lives as long as the loop.
  for (const Case &c :
       {Case{"<float><default><value>0.3</value></default></float>", std::nullopt, 0.3}, Case{"<float/>", 0.1f, 0.1},
        Case{"<float/>", 1234.56f, 1234.56}, Case{"<float/>", 0.25f, 0.25}}) {
    KELControlsTestInstallation installation;
    // Left out for the first case, so that its 0.3 has to come from the metadata default. It must
    // be shown as 0.3 and not as the nearest float widened.
    if (c.stored)
      installation.Store("Scale", *c.stored);
    installation.Build("float", "Scale", c.metadata);
    EXPECT_EQ(DoubleOf(installation.Field("FloatControlScale", "SpinnerScale")->GetValue()), c.shown) << c.metadata;
  }
}

// Without a page the repository is handed over directly. The float control can still turn a value
// into text on request, but an ordinary change is not stored: reading "Scale" gives back the
// fallback 9.
TEST(KELCAfrFloatControl, WithoutAPageOnlyTheNewTextIsAnswered) {
  KELControlsTestInstallation installation;
  KELCAfrPreferenceControl::Arguments arguments = installation.ArgumentsFor("Scale", installation.Metadata("<float/>"));
  arguments.page = nullptr;
  arguments.systemRepository = installation.page.system.Get();
  auto control = KELCAfrPreferenceControl::CreateForDataType("float", arguments);
  control->BuildControl();
  KELUnicodeString status("OnlyUnboxNew");
  control->OnValueChanged("Scale", BoxDouble(0.5).Get(), "ValueChanged", status);
  EXPECT_EQ(status, KELUnicodeString("0.5"));
  Change(*control, BoxDouble(0.5).Get());
  EXPECT_EQ(installation.Stored("Scale", 9.0f), 9.0f);

  // The same arguments serve an int control, so the different outcome depends on the data type
  // alone. Its status text comes back just as it was sent.
  auto integer = KELCAfrPreferenceControl::CreateForDataType("int", arguments);
  integer->BuildControl();
  KELUnicodeString intStatus("OnlyUnboxNew");
  integer->OnValueChanged("Scale", BoxInt(3).Get(), "ValueChanged", intStatus);
  EXPECT_EQ(intStatus, KELUnicodeString("OnlyUnboxNew")) << "integers without a page do nothing at all";
  Change(*integer, BoxInt(3).Get());
  EXPECT_EQ(installation.Stored("Scale", 9), 9);
}

// A missing form is allowed, and each call must simply do nothing. Even SetValueText keeps no text
// here, unlike on a control that was built in a form whose content was cleared later.
TEST(KELCAfrPreferenceControl, WithoutAControlFormNothingIsBuilt) {
  KELControlsTestInstallation installation;
  installation.Store("Grid", 5);
  KELCAfrPreferenceControl::Arguments arguments = installation.ArgumentsFor("Grid", installation.Metadata(kIntRange));
  arguments.controlForm = nullptr;
  for (const char *dataType : {"int", "double"}) {
    auto control = KELCAfrPreferenceControl::CreateForDataType(dataType, arguments);
    control->BuildControl();
    control->RefreshFromSetting();
    control->SetValueText("3");
    EXPECT_TRUE(control->GetValueText().IsEmpty()) << dataType;
    EXPECT_TRUE(control->GetFormItemName().IsEmpty()) << dataType;
  }
}

// The three values tell the steps apart: 3 is the administrator's, 5 is committed, and 9 is
// written but not committed. Rollback must return to 5 and not to 3, and only the reset goes back
// to 3.
TEST(KELCAfrPreferenceControl, CommitRollbackAndResetReachTheRepositoryOfEitherKind) {
  const char *admin = R"({"format": "KELSettings", "version": 1,
                          "settings": {"Grid": {"type": "int", "values": [3]}}})";
  for (bool newKind : {true, false}) {
    KELControlsTestInstallation installation("", "", newKind, admin);
    auto control = installation.Build("int", "Grid", kIntRange);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("3"));
    Change(*control, BoxInt(5).Get());
    EXPECT_EQ(control->Commit(), S_OK);
    Change(*control, BoxInt(9).Get());
    // The 9 can be read from the repository before any commit, so the rollback below really has
    // something to undo.
    EXPECT_EQ(installation.Stored("Grid", 0), 9);
    EXPECT_EQ(control->Rollback(), S_OK);
    EXPECT_EQ(installation.Stored("Grid", 0), 5) << (newKind ? "newer kind" : "older kind");
    EXPECT_EQ(control->ResetToAdminValues(), S_OK);
    EXPECT_EQ(installation.Stored("Grid", 0), 3) << (newKind ? "newer kind" : "older kind");
  }
}

// The nodes form a chain from the item through "other" to the page. The nearer node is passed over
// although it names a file, because a KELAfrModelRoot does not count as a holder of texts, so the
// page's file is found.
TEST(KELCAfrPreferenceControl, TheResourceFileIsTheNearestOfTheNodesThatHoldTexts) {
  KELControlsTestInstallation installation;
  auto page = KELSmartPtr<KELTestNamedNode>::Adopt(new KELTestNamedNode("KELCAfrPreferencePage"));
  auto other = KELSmartPtr<KELTestNamedNode>::Adopt(new KELTestNamedNode("KELAfrModelRoot"));
  page->SetResourceFile("PageTexts");
  other->SetResourceFile("NotTexts");
  page->Append(other.Get());
  other->Append(installation.item.Get());
  installation.item->SetResourceFile("");
  auto control = KELCAfrPreferenceControl::CreateForDataType(
      "int", installation.ArgumentsFor("Grid", installation.Metadata(kIntRange)));
  EXPECT_EQ(control->GetResourceFile(), "PageTexts");
  // The same control now gives another answer, so the file is looked up anew on each call and not
  // kept from the first one.
  installation.item->SetResourceFile("ItemTexts");
  EXPECT_EQ(control->GetResourceFile(), "ItemTexts");
  // Cut off from its parents and without a file of its own, the item leaves nothing to search, and
  // the result is empty.
  installation.item->Remove();
  installation.item->SetResourceFile("");
  EXPECT_EQ(control->GetResourceFile(), "");
}

TEST(KELCAfrPreferenceControl, HelpTextsGoToTheValueAndLabelFields) {
  KELControlsTestInstallation installation("Grid.ShortHelp = \"Spacing\";\nGrid.LongHelp = \"Grid spacing\";\n");
  installation.Build("int", "Grid", kIntRange);
  for (const char *field : {"SpinnerGrid", "Grid"}) {
    EXPECT_EQ(installation.Field("IntControlGrid", field)->GetShortHelp(), KELUnicodeString("Spacing")) << field;
    EXPECT_EQ(installation.Field("IntControlGrid", field)->GetLongHelp(), KELUnicodeString("Grid spacing")) << field;
  }
}

TEST(KELCAfrPreferenceControl, HelpTextsFallBackToThePageResourceFile) {
  KELControlsTestInstallation installation("Grid.ShortHelp = \"Spacing\";\n");
  // Must happen before Build, which sets the help texts. With no file on the item the search has
  // to go further up to find "Spacing".
  installation.item->SetResourceFile("");
  installation.Build("int", "Grid", kIntRange);
  EXPECT_EQ(installation.Field("IntControlGrid", "SpinnerGrid")->GetShortHelp(), KELUnicodeString("Spacing"));
}

// The titles have a gap at index 2. Without a count the walk ends there and option 3 gets no help;
// with MaxIndex "3" it goes on to option 3. Option 2 stays without help in both cases, because it
// has a help text but no title.
TEST(KELCAfrPreferenceControl, RadioHelpTextsStopAtTheFirstMissingTitleUnlessACountGoesFurther) {
  const char *messages = "Opt0.Title = \"A\";\nOpt1.Title = \"B\";\nOpt3.Title = \"D\";\n"
                         "Opt0.ShortHelp = \"help 0\";\nOpt1.ShortHelp = \"help 1\";\n"
                         "Opt2.ShortHelp = \"help 2\";\nOpt3.ShortHelp = \"help 3\";\n";
  struct Case {
    const char *resources;
    bool thirdHasHelp;
  };
  for (const Case &c : {Case{"", false}, Case{"Opt.MaxIndex = \"3\";\n", true}}) {
    KELControlsTestInstallation installation(messages, c.resources);
    // The option items have to exist before Build, since the help texts are set on fields that are
    // already in the form. The names must match the pattern with the index, such as RadioControl2
    // with Radio_Opt2.
    for (int i = 0; i < 4; ++i) {
      KELICAfrComponent *made = nullptr;
      installation.form->CreateChild("KELCAfrFormItem", KELString::Format("RadioControl%d", i), nullptr, &made);
      auto *option = dynamic_cast<KELCAfrFormItem *>(made);
      option->AddField(KELString::Format("Radio_Opt%d", i), "int", "Radio", BoxInt(0).Get());
      option->AddField("Opt", "KELUnicodeString", "Label", nullptr);
      // CreateChild handed out a reference of its own, which is given back here. The form still
      // holds the item, as the lookups after Build show.
      made->Release();
    }
    installation.Build("int", "Opt", "<int/>", "Radio");
    EXPECT_EQ(installation.Field("RadioControl0", "Radio_Opt0")->GetShortHelp(), KELUnicodeString("help 0"));
    EXPECT_EQ(installation.Field("RadioControl1", "Opt")->GetShortHelp(), KELUnicodeString("help 1"));
    EXPECT_TRUE(installation.Field("RadioControl2", "Radio_Opt2")->GetShortHelp().IsEmpty());
    EXPECT_EQ(installation.Field("RadioControl3", "Radio_Opt3")->GetShortHelp().IsEmpty(), !c.thirdHasHelp)
        << c.resources;
  }
}

// The script is the source of a start value only when "RuntimeValues" is asked for and nothing is
// stored: it gives 42 in the first block, while a stored 7 wins in the second.
TEST(KELCAfrPreferenceControl, RuntimeValuesComeFromTheInitScriptUnlessASettingIsStored) {
  KELTempDir root;
  root.Write("resources/scripts/CtlLib.js", "function initGrid() { return '42'; }\n");
  setenv("KELInstallationRoot", root.Path().c_str(), 1);
  // KELEnvironment keeps values it has read, so setting the variable is not enough. Without this
  // call a root read by an earlier test could still be used, and the script would not be found.
  KELEnvironment::ForgetKeptValues();
  const char *resources = "Grid.Init = \"initGrid\";\nGrid.LibName = \"CtlLib\";\n";
  {
    KELControlsTestInstallation installation("", resources);
    auto control = installation.Build("int", "Grid", kIntRange, "Slider", "RuntimeValues");
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("42"));
    // The resources still name the function and the library, so only the missing "RuntimeValues"
    // explains why the fallback of 1 is shown.
    auto without = installation.Build("double", "Grid", "<double/>", "", "");
    EXPECT_EQ(without->GetValueText(), KELUnicodeString("1")) << "no RuntimeValues, no script";
  }
  {
    KELControlsTestInstallation installation("", resources);
    installation.Store("Grid", 7);
    auto control = installation.Build("int", "Grid", kIntRange, "Slider", "RuntimeValues");
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("7"));
  }
  // The environment belongs to the whole process. Both the variable and the kept copy have to go,
  // or later tests would look for scripts in this test's temporary directory.
  unsetenv("KELInstallationRoot");
  KELEnvironment::ForgetKeptValues();
}

// The installation names no init function, so the lookup fails in both rounds. Only the message
// depends on the development stage; the control is built either way and shows 1.
TEST(KELCAfrPreferenceControl, AMissingInitFunctionIsReportedInTheDevelopmentStageOnly) {
  const std::string warning = "Warning: Function name with key: \" Grid.Init \" OR Library name with key: "
                              "\"Grid.LibName \"not found in resource File: 'CtlTest'\n";
  for (bool development : {true, false}) {
    if (development)
      setenv("KELDevelopmentStage", "1", 1);
    else
      unsetenv("KELDevelopmentStage");
    KELEnvironment::ForgetKeptValues();
    KELControlsTestInstallation installation;
    // The warning is printed while the control is being built, so the capture has to surround
    // Build. It is searched for as a part of the output, which leaves room for other lines.
    testing::internal::CaptureStdout();
    auto control = installation.Build("int", "Grid", kIntRange, "Slider", "RuntimeValues");
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find(warning) != std::string::npos, development) << printed;
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));
  }
  // The last round has already unset the variable, so only the kept value remains to be forgotten.
  KELEnvironment::ForgetKeptValues();
}

// Both controls have the same setting, page and item name and differ only in the form they are
// given. Each must therefore find its fields through its own form, or the text 33 would turn up in
// the first one.
TEST(KELCAfrPreferenceControl, ControlsOfTheSameSettingInTwoFormsShareNothing) {
  KELControlsTestInstallation installation;
  auto secondHolder = KELSmartPtr<KELCAfrForm>::Adopt(new KELCAfrForm());
  secondHolder->SetModel(installation.item.Get());
  KELICAfrComponent *made = nullptr;
  secondHolder->CreateChild("KELCAfrForm", "ControlFrom", nullptr, &made);
  auto secondForm = KELSmartPtr<KELICAfrComponent>::Adopt(made);

  auto first = installation.Build("int", "Grid", kIntRange);
  KELCAfrPreferenceControl::Arguments arguments = installation.ArgumentsFor("Grid", installation.Metadata(kIntRange));
  arguments.controlForm = secondForm.Get();
  auto second = KELCAfrPreferenceControl::CreateForDataType("int", arguments);
  second->BuildControl();
  EXPECT_EQ(first->GetFormItemName(), second->GetFormItemName());

  second->SetValueText("33");
  EXPECT_EQ(first->GetValueText(), KELUnicodeString("1"));
  EXPECT_EQ(IntOf(installation.Field("IntControlGrid", "SpinnerGrid")->GetValue()), 1);
  auto *secondItem = dynamic_cast<KELCAfrFormItem *>(secondForm->FindChild("IntControlGrid").Get());
  ASSERT_TRUE(secondItem);
  EXPECT_EQ(IntOf(secondItem->FindField("SpinnerGrid")->GetValue()), 33);
}

namespace {
/// An int control whose list of runtime values a test can ask for.
class KELInitValuesProbe : public KELCAfrIntControl {
public:
  using KELCAfrIntControl::KELCAfrIntControl;
  using KELCAfrPreferenceControl::GetInitValues;
};
} // namespace

// The probe makes GetInitValues callable from here. A script that returns an empty list, and a
// resource that names no function, must both leave the caller's list as it was.
TEST(KELCAfrPreferenceControl, ListsOfRuntimeValuesReplaceTheListOnlyWhenTheScriptGivesSome) {
  KELTempDir root;
  root.Write("resources/scripts/CtlLists.js",
             "function styles() { return ['Outline', 'Glow']; }\nfunction none() { return []; }\n");
  setenv("KELInstallationRoot", root.Path().c_str(), 1);
  KELEnvironment::ForgetKeptValues();
  struct Case {
    const char *function;
    KELListValKELUnicodeString expected;
  };
  const Case cases[] = {
      {"styles", {"Outline", "Glow"}}, {"none", {"kept"}}, {"", {"kept"}}, // no function named: nothing is called
  };
  for (const Case &c : cases) {
    std::string resources = std::string("Style.InitCombo = \"") + c.function + "\";\nStyle.LibName = \"CtlLists\";\n";
    KELControlsTestInstallation installation("", resources);
    // The probe is never built and gets an empty metadata node, since the list comes from the
    // resources and the script alone.
    auto probe = KELSmartPtr<KELInitValuesProbe>::Adopt(
        new KELInitValuesProbe(installation.ArgumentsFor("Style", KELXMLDOMNode())));
    // Filled beforehand so that an untouched list can be told from one that was emptied.
    KELListValKELUnicodeString values{"kept"};
    probe->GetInitValues(values);
    EXPECT_EQ(values, c.expected) << c.function;
  }
  unsetenv("KELInstallationRoot");
  KELEnvironment::ForgetKeptValues();
}

// A built control keeps the range keys it read: asked again for the same
// catalog it answers those texts, asked for another it reads that one.
TEST(KELCAfrIntControl, RangeKeysAreThoseOfTheCatalogAskedFor) {
  // Both catalogs define Grid.Min, with different values, so a mix-up shows at once. The step
  // comes from the messages and the other keys from the resources, and both belong to the one
  // catalog CtlTest.
  KELControlsTestInstallation installation(KELControlsTestInstallation::Contents{
      .catalog = "CtlTest",
      .repository = "CtlRepo",
      .messages = "Grid.StepValue = \"2\";\n",
      .resources = "Grid.Min = \"0\";\nGrid.Max = \"10\";\nGrid.MaxFlag = \"0\";\n",
      .newKind = true,
      .adminSettings = "",
      .customControls = "Grid.Min = \"3,5\";\nGrid.Default = \"4\";\n"});
  auto control = installation.Build("int", "Grid", kIntRange);
  ASSERT_TRUE(control);
  struct Expected {
    const char *catalog;
    const char *defaultText, *min, *max, *step, *minFlag, *maxFlag;
  };
  // A key that a catalog lacks is an empty text and is not filled from the other one:
  // CustomControls gives no maximum although CtlTest has 10. Texts are normalised, "3,5" to "3.5",
  // but flags are passed on as written. The third row repeats the first to show that reading
  // another catalog in between did not disturb the answer.
  const Expected reads[] = {
      {"CtlTest", "", "0", "10", "2", "", "0"},
      {"CustomControls", "4", "3.5", "", "", "", ""},
      {"CtlTest", "", "0", "10", "2", "", "0"},
  };
  for (const Expected &read : reads) {
    KELCAfrPreferenceControl::RangeKeys keys = control->ReadRangeKeys(read.catalog);
    EXPECT_EQ(keys.defaultText, read.defaultText) << read.catalog;
    EXPECT_EQ(keys.min, read.min) << read.catalog;
    EXPECT_EQ(keys.max, read.max) << read.catalog;
    EXPECT_EQ(keys.step, read.step) << read.catalog;
    EXPECT_EQ(keys.minFlag, read.minFlag) << read.catalog;
    EXPECT_EQ(keys.maxFlag, read.maxFlag) << read.catalog;
  }
}
