//===- KELRefusedChangesTest.cpp - Values a field refuses from the window -===//
#include "KELControlsTestInstallation.h"

#include "KELBoxingOfdouble.h"
#include "KELCAfrComponentControllerArg.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrFormItemCheck.h"
#include "KELCatalogPath.h"
#include "KELICAfrComponentController.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {
/// Hands every value change of the form to the control, as the item does.
class ForwardingController : public KELICAfrComponentController {
public:
  explicit ForwardingController(KELCAfrPreferenceControl &control) : _control(control) {}
  // Events other than "ValueChanged" are answered with S_OK and not counted, so `changes` speaks
  // of value changes alone.
  HRESULT OnComponentEvent(KELCAfrComponentControllerArg *arg) override {
    if (arg->GetEventID() != "ValueChanged")
      return S_OK;
    // Counted before the control is called, so a change that the control itself refuses would
    // still show here. A count of 0 therefore means that the event never got as far as the
    // controller.
    ++changes;
    KELUnicodeString status;
    // The setting name comes from the control and not from the event, so one controller serves
    // exactly one control. The HRESULT goes back to the form, while the status text is dropped.
    return _control.OnValueChanged(_control.GetSettingName(), arg->GetValue().GetObject(), arg->GetPropertyID(),
                                   status);
  }
  int changes = 0;

private:
  // Held by reference, so the control must outlive every event dispatched to this controller.
  KELCAfrPreferenceControl &_control;
};

enum class StoredType { Int, UInt, Double };

struct Sent {
  HRESULT status;
  std::string error;
};

/// A control built in the window's form, its controller forwarding to it.
struct Window : KELControlsTestInstallation {
  using KELControlsTestInstallation::KELControlsTestInstallation;

  // The controller sits on `holder`, the outer form, and not on the inner form that contains the
  // items. Call it after Build, since it needs the control, and before the first Send. Tests that
  // check how many changes arrived keep the returned pointer to read `changes`.
  KELSmartPtr<ForwardingController> Forward(KELCAfrPreferenceControl &control) {
    auto controller = KELSmartPtr<ForwardingController>::Adopt(new ForwardingController(control));
    holder->SetController(controller.Get());
    return controller;
  }

  // Plays a user's edit by sending a JSON event through the form's event entry point, so the
  // checks of the field run before any controller is called. Calling OnValueChanged directly would
  // bypass them. For the first refused case the event has component
  // "ControlFrom/IntControlRecent", items ["SpinnerRecent"] and value 999.
  Sent Send(const std::string &formItem, const std::string &field, const nlohmann::json &value) {
    // "ControlFrom" is the name the installation gives the inner form, and the path must match it
    // exactly. The value keeps its JSON type, so the number 7 and the text "7" are different
    // inputs.
    nlohmann::json event = {
        {"component", "ControlFrom/" + formItem}, {"event", "ValueChanged"}, {"items", {field}}, {"value", value}};
    KELString error;
    HRESULT status = KELCAfrEventSeam::DispatchEvent(holder.Get(), event.dump(), &error);
    return {status, error.Str()};
  }

  // Reads the setting as text, so that one table can hold cases of several types. `kind` has to
  // match the type the control stores. Doubles go through std::to_string, which writes six
  // decimals: 0.00001 becomes "0.000010".
  std::string StoredAs(StoredType kind, const char *setting) const {
    switch (kind) {
    case StoredType::Int:
      // The fallback comes back when nothing is stored. A setting that stays unwritten thus reads
      // "-7" both before and after a refused change, and the comparison still holds.
      return std::to_string(this->Stored(setting, -7));
    case StoredType::UInt:
      return std::to_string(this->Stored(setting, 7u));
    case StoredType::Double:
      return std::to_string(this->Stored(setting, -7.5));
    }
    // Reached only for a value outside the enumerators; it gives every path a return value.
    return {};
  }
};

std::string ShownValue(KELCAfrFormItemField &field) { return field.GetValueText().ConvertToUTF8(); }
} // namespace

// Each case builds a fresh window, notes what is stored and shown, sends one bad value and checks
// that nothing moved. The reason has to arrive twice, in the error of the dispatch and on the
// field itself. Adding a kind of field means adding a row with its data type, its form item and
// the name of the field inside it.
TEST(KELRefusedChanges, EveryKindOfFieldRefusesABadValueWithItsReasonAndWritesNothing) {
  struct Case {
    const char *name;
    const char *dataType;
    const char *xml;
    const char *representation;
    const char *moreInfo;
    const char *formItem;
    const char *field;
    StoredType stored;
    // JSON rather than text, because a field may be handed a number or a string: 999 arrives as a
    // number and "-3" as a string, and both must be checked against the bounds.
    nlohmann::json value;
    // Searched for as a part of the message, so a row may leave out the end of a text, as "99 is
    // above the maximum" does for the line type pictures.
    const char *reason;
  };
  // In the magnitude rows the bounds are in metres while the typed text carries its own unit: "5
  // mm" is 0.005, above the maximum of 0.001. "5 deg" fails earlier, because an angle unit does
  // not belong to a length, whatever the number.
  const Case cases[] = {
      {"out of range", "int", "<int><min>0</min><max>30</max></int>", "", "", "IntControlRecent", "SpinnerRecent",
       StoredType::Int, 999, "999 is above the maximum, 30."},
      {"below the minimum", "int", "<int><min>0</min><max>30</max></int>", "", "", "IntControlRecent", "SpinnerRecent",
       StoredType::Int, "-3", "-3 is below the minimum, 0."},
      {"fraction for an integer", "int", "<int><min>0</min><max>30</max></int>", "", "", "IntControlRecent",
       "SpinnerRecent", StoredType::Int, 2.5, "2.5 is not a whole number."},
      {"text for a number", "int", "<int><min>0</min><max>30</max></int>", "", "", "IntControlRecent", "SpinnerRecent",
       StoredType::Int, "many", "\"many\" is not a number."},
      {"wrong sign for an unsigned", "uint", "<uint><min>0</min><max>9</max></uint>", "", "", "UIntControlRecent",
       "SpinnerRecent", StoredType::UInt, -5, "-5 is below the minimum, 0."},
      {"fraction for an unsigned", "uint", "<uint><min>0</min><max>9</max></uint>", "", "", "UIntControlRecent",
       "SpinnerRecent", StoredType::UInt, 1.5, "1.5 is not a whole number."},
      {"unsigned slider", "uint", "<uint><min>0</min><max>9</max></uint>", "Slider", "", "UIntControlRecent",
       "SpinnerRecent", StoredType::UInt, "-1", "-1 is below the minimum, 0."},
      {"real above its maximum", "double", "<double><min>0</min><max>1</max></double>", "", "", "DoubleControlRecent",
       "SpinnerRecent", StoredType::Double, "5", "5 is above the maximum, 1."},
      {"real given text", "double", "<double><min>0</min><max>1</max></double>", "", "", "DoubleControlRecent",
       "SpinnerRecent", StoredType::Double, "0,5x", "\"0,5x\" is not a number."},
      {"7 for a check box", "int", "<int/>", "Bool", "", "IntControlRecent", "Boolean_Recent", StoredType::Int, 7,
       "7 is not a check state: only 0 (off) or 1 (on)."},
      {"a picture past the last", "int", "<int/>", "LineType", "", "IntControlRecent", "LineType_Recent",
       StoredType::Int, 99, "99 is above the maximum"},
      {"magnitude beyond its range", "double", "<double><min>0</min><max>0.001</max></double>", "", "Magnitude=LENGTH",
       "DoubleControlRecent", "KNW_Recent", StoredType::Double, "5 mm", "is above the maximum"},
      {"magnitude in a foreign unit", "double", "<double><min>0</min><max>1</max></double>", "", "Magnitude=LENGTH",
       "DoubleControlRecent", "KNW_Recent", StoredType::Double, "5 deg", "\"deg\" is not a unit of this field."},
      {"colour that is none", "int", "<int><default><value>1</value><value>2</value><value>3</value></default></int>",
       "", "", "IntControlRecent", "ColorPicker_Recent", StoredType::Int, "1 2", "\"1 2\" is not a colour"},
  };
  for (const Case &c : cases) {
    Window window;
    auto control = window.Build(c.dataType, "Recent", c.xml, c.representation, c.moreInfo);
    // A failed ASSERT leaves the whole test and not just this case, so the later rows do not run.
    // It is needed because the next lines dereference the control.
    ASSERT_TRUE(control) << c.name;
    auto controller = window.Forward(*control);
    KELCAfrFormItemField *field = window.Field(c.formItem, c.field);
    ASSERT_TRUE(field) << c.name << ": no field " << c.field;
    // Both texts are taken after Build, so whatever building the control does to the setting or
    // the field belongs to the starting state and is not mistaken for an effect of the refused
    // value.
    std::string storedBefore = window.StoredAs(c.stored, "Recent");
    std::string shownBefore = ShownValue(*field);

    Sent sent = window.Send(c.formItem, c.field, c.value);
    EXPECT_EQ(sent.status, E_INVALIDARG) << c.name;
    EXPECT_NE(sent.error.find(c.reason), std::string::npos) << c.name << ": " << sent.error;
    EXPECT_NE(field->GetRefusal().ConvertToUTF8().find(c.reason), std::string::npos)
        << c.name << ": the reason is shown beside the field";
    // The refusal has to come from the field before the controller is called; a control that
    // received the value and rejected it would give 1 here.
    EXPECT_EQ(controller->changes, 0) << c.name << ": the control heard of it";
    EXPECT_EQ(window.StoredAs(c.stored, "Recent"), storedBefore) << c.name << ": written";
    EXPECT_EQ(ShownValue(*field), shownBefore) << c.name << ": the last valid value is kept";
  }
}

// Sends a bad value and then a good one to the same field. The order matters, since the good value
// can only be seen to clear a reason that the bad one has left.
TEST(KELRefusedChanges, AValueInsideTheBoundsIsTakenAndClearsTheReason) {
  struct Case {
    const char *dataType;
    const char *xml;
    const char *representation;
    const char *formItem;
    const char *field;
    StoredType stored;
    nlohmann::json bad, good;
    // The text StoredAs gives, not the text typed: "0.00001" is expected as "0.000010".
    const char *written;
  };
  // The pairs sit at the edges. 30 is taken where 31 is refused, so the maximum itself is allowed.
  // 4000000000 is above 2147483647, the largest 32-bit int, so it would be lost if an unsigned
  // value passed through a signed one on its way to the store.
  const Case cases[] = {
      {"int", "<int><min>0</min><max>30</max></int>", "", "IntControlRecent", "SpinnerRecent", StoredType::Int, 31, 30,
       "30"},
      {"uint", "<uint><min>0</min><max>4294967295</max></uint>", "", "UIntControlRecent", "SpinnerRecent",
       StoredType::UInt, "-1", "4000000000", "4000000000"},
      {"double", "<double><min>0</min><max>1</max></double>", "", "DoubleControlRecent", "SpinnerRecent",
       StoredType::Double, 1.5, "0.00001", "0.000010"},
      {"int", "<int/>", "Bool", "IntControlRecent", "Boolean_Recent", StoredType::Int, 2, 1, "1"},
  };
  for (const Case &c : cases) {
    Window window;
    auto control = window.Build(c.dataType, "Recent", c.xml, c.representation);
    ASSERT_TRUE(control) << c.dataType;
    window.Forward(*control);
    KELCAfrFormItemField *field = window.Field(c.formItem, c.field);
    ASSERT_TRUE(field);
    EXPECT_EQ(window.Send(c.formItem, c.field, c.bad).status, E_INVALIDARG) << c.dataType;
    // Without this check the later one for an empty reason would also pass on a field that never
    // showed a reason.
    EXPECT_FALSE(field->GetRefusal().IsEmpty());
    Sent sent = window.Send(c.formItem, c.field, c.good);
    EXPECT_EQ(sent.status, S_OK) << c.dataType << ": " << sent.error;
    EXPECT_TRUE(field->GetRefusal().IsEmpty()) << c.dataType;
    EXPECT_EQ(window.StoredAs(c.stored, "Recent"), c.written) << c.dataType;
  }
}

// The resources give -10 to 10, the data-type element 0 to 9, and the setting is unsigned. The
// refusal must name 0 as the minimum, not -10.
TEST(KELRefusedChanges, AnUnsignedFieldWhoseResourcesAllowNegativesStillRefusesThem) {
  Window window("", "Recent.Min = \"-10\";\nRecent.Max = \"10\";\n");
  // The suffix matters: 4u makes Store write an unsigned int, the type the control and the later
  // read use.
  window.Store("Recent", 4u);
  auto control = window.Build("uint", "Recent", "<uint><min>0</min><max>9</max></uint>");
  ASSERT_TRUE(control);
  window.Forward(*control);
  Sent sent = window.Send("UIntControlRecent", "SpinnerRecent", -1);
  EXPECT_EQ(sent.status, E_INVALIDARG);
  EXPECT_NE(sent.error.find("-1 is below the minimum, 0."), std::string::npos) << sent.error;
  // Converted to a 32-bit unsigned int, -1 would become 4294967295. The fallback 0 differs from 4,
  // so a lost setting would fail here as well.
  EXPECT_EQ(window.Stored("Recent", 0u), 4u) << "no wrapped value is stored";
}

// One field takes four texts in a row, and each expectation on the store builds on the one before.
// The setting is kept in metres and shown in inches, so both conversions are exercised.
TEST(KELRefusedChanges, AUnitFieldTakesANumberWithTheSymbolOfAnotherUnitOfItsMagnitude) {
  Window window;
  // 0.0254 metres is exactly one inch.
  window.Store("Gap", 0.0254);
  auto control = window.Build("double", "Gap", "<double><min>0</min><max>1</max></double>", "", "Magnitude=LENGTH");
  ASSERT_TRUE(control && control->GetParameter());
  window.Forward(*control);
  // Sets the unit in which the field shows its value, reads a number without a symbol and words
  // its bounds. The store stays in metres.
  control->SetUnit("in");
  KELCAfrFormItemField *field = window.Field("DoubleControlGap", "KNW_Gap");
  ASSERT_TRUE(field);

  Sent sent = window.Send("DoubleControlGap", "KNW_Gap", "12 mm");
  EXPECT_EQ(sent.status, S_OK) << sent.error;
  EXPECT_DOUBLE_EQ(window.Stored("Gap", 0.0), 0.012) << "stored in the setting's base unit";
  // The symbol is matched without regard to case: 0.5 * 0.0254 = 0.0127.
  sent = window.Send("DoubleControlGap", "KNW_Gap", "0.5 IN");
  EXPECT_EQ(sent.status, S_OK) << sent.error;
  EXPECT_DOUBLE_EQ(window.Stored("Gap", 0.0), 0.0127);
  sent = window.Send("DoubleControlGap", "KNW_Gap", "2");
  EXPECT_EQ(sent.status, S_OK) << "a plain number is in the unit shown: " << sent.error;
  // A bare 2 means 2 inches here: 2 * 0.0254 = 0.0508. Read in the base unit it would be 2 metres,
  // above the maximum of 1.
  EXPECT_DOUBLE_EQ(window.Stored("Gap", 0.0), 0.0508);
  sent = window.Send("DoubleControlGap", "KNW_Gap", "2 km");
  EXPECT_EQ(sent.status, E_INVALIDARG);
  // 2 km is 2000 metres against a maximum of 1. The bound is converted for the message: 1 / 0.0254
  // = 39.3700787401575 inches.
  EXPECT_NE(sent.error.find("above the maximum, 39.3700787401575 in"), std::string::npos)
      << "the bound is told in the unit shown: " << sent.error;
  // Still the value of the last accepted text.
  EXPECT_DOUBLE_EQ(window.Stored("Gap", 0.0), 0.0508);
}

// The catalog language decides what a comma or a dot means in a typed number, and how the bound is
// written in a refusal. Refused rows expect 0.0254, the value stored at the start.
TEST(KELRefusedChanges, AUnitFieldReadsTheNumberInTheCatalogLanguagesForm) {
  struct Case {
    const char *language, *typed;
    double stored;      // metres, after the change
    const char *reason; // a part of the refusal, or nullptr when taken
  };
  // In German "1.500" may be 1500 with a grouping dot or 1,5 with a decimal one, so it is refused
  // instead of guessed. In English the comma can only group thousands, and "12,5" is no such
  // group.
  const Case cases[] = {
      {"German", "12,5 mm", 0.0125, nullptr},
      {"German", "0,5 in", 0.0127, nullptr},
      {"French", "12,5mm", 0.0125, nullptr},
      {"German", "1.500 mm", 0.0254, "could be 1500 or 1,5"},
      {"German", "2 km", 0.0254, "above the maximum, 39,3700787401575 in"},
      {"English", "12,5 mm", 0.0254, "a comma groups thousands"},
  };
  for (const Case &c : cases) {
    Window window;
    // Has to follow the constructor of the window, which configures English, and to precede Build.
    // The folders are passed on unchanged, so only the language differs.
    KELCatalogPath::Configure(KELCatalogPath::GetFolders(), c.language);
    window.Store("Gap", 0.0254);
    auto control = window.Build("double", "Gap", "<double><min>0</min><max>1</max></double>", "", "Magnitude=LENGTH");
    ASSERT_TRUE(control && control->GetParameter());
    window.Forward(*control);
    control->SetUnit("in");
    Sent sent = window.Send("DoubleControlGap", "KNW_Gap", c.typed);
    if (c.reason) {
      EXPECT_EQ(sent.status, E_INVALIDARG) << c.language << " " << c.typed;
      EXPECT_NE(sent.error.find(c.reason), std::string::npos) << c.language << " " << c.typed << ": " << sent.error;
    } else {
      EXPECT_EQ(sent.status, S_OK) << c.language << " " << c.typed << ": " << sent.error;
    }
    EXPECT_DOUBLE_EQ(window.Stored("Gap", 0.0), c.stored) << c.language << " " << c.typed;
  }
}

// The symbol may follow the number with or without a space, and the degree sign counts as a unit
// symbol.
TEST(KELRefusedChanges, AUnitFieldTakesTheSymbolsTheWindowShows) {
  struct Case {
    const char *moreInfo;
    const char *typed;
    double stored;
  };
  const Case cases[] = {
      {"Magnitude=PERCENTAGE", "45 %", 45}, {"Magnitude=PERCENTAGE", "12.5%", 12.5}, {"Magnitude=ANGLE", "30°", 30}};
  for (const Case &c : cases) {
    // With "deg" as the storage unit, 30° is stored as 30 and not as about 0.5236 radians. The
    // percentage rows run with the same resource and still store the number as typed.
    Window window("", "Part.OverrideStorageUnit = \"deg\";\n");
    auto control = window.Build("double", "Part", "<double><min>0</min><max>100</max></double>", "Spinner", c.moreInfo);
    ASSERT_TRUE(control && control->GetParameter()) << c.typed;
    window.Forward(*control);
    Sent sent = window.Send("DoubleControlPart", "KNW_Part", c.typed);
    EXPECT_EQ(sent.status, S_OK) << c.typed << ": " << sent.error;
    // The fallback -1 is below the minimum of 0, so a setting that was never written cannot pass
    // for an accepted one.
    EXPECT_DOUBLE_EQ(window.Stored("Part", -1.0), c.stored) << c.typed;
  }
}

// Small and middling numbers are written out in full, while 1e20 keeps its exponent. The sum 0.1 +
// 0.2 is 0.30000000000000004 as a double and must be shown as "0.3", so the last digits of the
// binary value may not leak into the text.
TEST(KELRefusedChanges, NumbersAreWrittenWithoutExponentWhereAUserWouldNot) {
  struct Case {
    double value;
    const char *text;
  };
  const Case cases[] = {{0.00001, "0.00001"}, {1234567.5, "1234567.5"}, {-3, "-3"},
                        {0.1 + 0.2, "0.3"},   {1e20, "1e+20"},          {0, "0"}};
  for (const Case &c : cases)
    EXPECT_EQ(KELCAfrFormItemCheck::PlainNumber(c.value), KELUnicodeString(c.text)) << c.text;
}

TEST(KELRefusedChanges, AComboKeepsOnlyItsChoicesAndRefusesATypedTextItCannotStore) {
  // Index 2 has no title, so position and index part company: "Three" is the third title but has
  // index 3.
  const char *titles =
      "Grid0.Title = \"Zero\";\nGrid1.Title = \"One\";\nGrid3.Title = \"Three\";\nGrid.MaxIndex = \"3\";\n";
  struct Case {
    const char *dataType;
    const char *xml;
    const char *formItem;
  };
  const Case cases[] = {
      {"int", "<int/>", "IntControlGrid"},
      {"string", "<string><enum><value>a</value><value>b</value><value>c</value><value>d</value></enum></string>",
       "StringControlGrid"},
  };
  for (const Case &c : cases) {
    Window window(titles);
    auto control = window.Build(c.dataType, "Grid", c.xml, "Combo");
    ASSERT_TRUE(control) << c.dataType;
    auto controller = window.Forward(*control);
    KELCAfrFormItemField *field = window.Field(c.formItem, "ListOfUnicodeStringGrid");
    ASSERT_TRUE(field) << c.dataType;
    Sent sent = window.Send(c.formItem, "ListOfUnicodeStringGrid", "Three");
    EXPECT_EQ(sent.status, S_OK) << c.dataType << ": " << sent.error;
    // Kept from the control instead of written as a constant, because the int and the string
    // setting need not give the same text for the same choice.
    KELUnicodeString valueText = control->GetValueText();

    sent = window.Send(c.formItem, "ListOfUnicodeStringGrid", "My own standard");
    EXPECT_EQ(sent.status, E_INVALIDARG) << c.dataType;
    EXPECT_NE(sent.error.find("\"My own standard\" cannot be kept: this setting takes only one of its choices."),
              std::string::npos)
        << c.dataType << ": " << sent.error;
    EXPECT_EQ(field->GetValueText(), KELUnicodeString("Three")) << c.dataType << ": the field shows what is kept";
    EXPECT_EQ(control->GetValueText(), valueText) << c.dataType;
    // Only "Three" reached the controller. The typed text was turned down by the field, as in the
    // cases above.
    EXPECT_EQ(controller->changes, 1) << c.dataType;
  }
}

// Here the string has a default but no enum of allowed values, so the titles are suggestions and
// not limits, and free text goes to the store as typed.
TEST(KELRefusedChanges, AComboOfAStringWithoutAllowedValuesStoresATypedText) {
  Window window("Sheet0.Title = \"A4\";\nSheet1.Title = \"Letter\";\nSheet.MaxIndex = \"1\";\n");
  auto control = window.Build("string", "Sheet", "<string><default><value>A4</value></default></string>", "Combo");
  ASSERT_TRUE(control);
  auto controller = window.Forward(*control);
  KELCAfrFormItemField *field = window.Field("StringControlSheet", "ListOfUnicodeStringSheet");
  ASSERT_TRUE(field);
  Sent sent = window.Send("StringControlSheet", "ListOfUnicodeStringSheet", "My own standard");
  EXPECT_EQ(sent.status, S_OK) << sent.error;
  EXPECT_EQ(window.StoredText("Sheet"), "My own standard");
  EXPECT_EQ(ShownValue(*field), "My own standard");

  // Built again on the stored text, the combo shows it rather than its first option.
  Window again("Sheet0.Title = \"A4\";\nSheet1.Title = \"Letter\";\nSheet.MaxIndex = \"1\";\n");
  // Stored before Build, so that the control meets a text that matches no title. Creating `again`
  // has already pointed the catalog and setting paths at its own folder, so `window` is not used
  // from here on.
  again.StoreText("Sheet", "My own standard");
  auto rebuilt = again.Build("string", "Sheet", "<string><default><value>A4</value></default></string>", "Combo");
  ASSERT_TRUE(rebuilt);
  KELCAfrFormItemField *shown = again.Field("StringControlSheet", "ListOfUnicodeStringSheet");
  ASSERT_TRUE(shown);
  EXPECT_EQ(ShownValue(*shown), "My own standard");
}
