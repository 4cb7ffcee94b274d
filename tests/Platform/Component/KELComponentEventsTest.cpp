//===- KELComponentEventsTest.cpp - Events, controllers and bound views ---===//
#include "KELAdapterCAfrComponentController.h"
#include "KELAfrPropertyBundle.h"
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfKELVidRGBA.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrForm.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrViewTemplateRegistry.h"
#include "KELCatalogPath.h"
#include "KELComponentTestModels.h"
#include "KELICAfrList.h"
#include "KELObjectModel.h"
#include "KELTempDir.h"
#include "KELVidCtlTweaker.h"
#include "KELWeakRef.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
using Services = KELCAfrComponentServices;

// The component chains in the tests and the child positions in the snapshot paths both follow the
// order of this tree: under W, Body is child 0 and Toolbar child 1, Section is child 0 of Body,
// and ControlFrom is child 0 of Section. Adding or moving a node here shifts those positions.
// Section has two view templates, so a test can switch it from Undef to Wide, and its Undef
// template routes both the Cleared event and a click on ClearButton to ResetCB.
const char *kWindowFile = R"(<?xml version="1.0"?>
<CAfrComponents>
  <Class Name="TestWindow">
    <Component Class="KELCAfrWindowDialog" Name="W">
      <Component Class="KELCAfrForm" Name="Body">
        <Component Class="KELCAfrComponent" Name="Section" Model="KELTestSection">
          <Property Name="Title" Value="Colours"/>
          <Component Class="KELCAfrForm" Name="ControlFrom"/>
        </Component>
        <Component Class="KELCAfrTree" Name="MainPreferences">
          <Component Class="KELCAfrTree" Name="General">
            <Component Class="KELCAfrTree" Name="Display"/>
          </Component>
          <Component Class="KELCAfrTree" Name="Tools"/>
        </Component>
      </Component>
      <Component Class="KELCAfrToolbar" Name="Toolbar">
        <Property Name="Buttons" Value="Apply;Ok;Close"/>
      </Component>
    </Component>
  </Class>
  <ViewTemplate Model="KELTestSection" Representation="Undef">
    <Widget Class="KELVidFraFrame">
      <Widget Class="KELVidGPLabel" Name="SectionTitle"><Bind Property="Text" Source="Title"/></Widget>
      <Widget Class="KELVidGPLabel" Name="SectionCount"><Bind Property="Text" Source="Count"/></Widget>
      <Widget Class="KELVidCtlButton" Name="ClearButton"/>
    </Widget>
    <On Event="Cleared" Handler="ResetCB"/>
    <On Widget="ClearButton" Event="Click" Handler="ResetCB"/>
  </ViewTemplate>
  <ViewTemplate Model="KELTestSection" Representation="Wide">
    <Widget Class="KELVidFraFrame"><Set Property="Layout" Value="Horizontal"/></Widget>
  </ViewTemplate>
</CAfrComponents>
)";

// Gives each test a freshly built, visible window with a recording controller at its top. Tests
// reach into the window by chains such as "Body/Section", or send it events as JSON through
// KELCAfrEventSeam.
class KELComponentEvents : public testing::Test {
protected:
  // The order matters: the window file names the model KELTestSection, so the models are
  // registered, the directory is set and the file is written before the component is instantiated.
  // Making the window visible comes last and builds the views that many tests read.
  void SetUp() override {
    KELRegisterTestModels();
    Services::SetComponentDirectories({KELString(_dir.Path().string())});
    _dir.Write("Window.xml", kWindowFile);
    KELICAfrComponent *window = nullptr;
    // "TestWindowInstance" is the name by which the events' "window" entry and TearDown find this
    // window. A fatal failure here makes GoogleTest skip the test body, so the tests can use
    // _window without checking it.
    ASSERT_EQ(Services::KELCAfrInstantiateComponent("Window.xml", "TestWindow", "TestWindowInstance", &window), S_OK)
        << Services::GetLastError();
    // Takes over the reference handed out through the out parameter without adding one. A surplus
    // reference would keep the section alive in the test that expects it to expire once the window
    // is let go.
    _window = KELSmartPtr<KELICAfrComponent>::Adopt(window);
    _controller = KELSmartPtr<KELTestController>::Adopt(new KELTestController());
    _window->SetController(_controller.Get());
    _window->SetVisibility(true);
  }
  void TearDown() override {
    // The service holds the instance by name, apart from the reference in _window, so it is
    // deleted here before the next test makes one of the same name. One test has already deleted
    // it by then, and the call then runs for a name that is gone.
    Services::KELCAfrDeleteComponent("TestWindowInstance");
    Services::SetComponentDirectories({});
  }

  // Chains start below the window, so its own name W is left out. A chain that leads nowhere gives
  // a null pointer, which the tests dereferencing the result at once rely on not happening for the
  // nodes of the window file.
  KELSmartPtr<KELICAfrComponent> At(const char *chain) { return KELCAfrEventSeam::FindByChain(_window.Get(), chain); }
  // The raw pointer stays valid only as long as the section's component keeps its model, because
  // the smart pointer from At is gone when this returns.
  KELTestSection *Section() { return dynamic_cast<KELTestSection *>(At("Body/Section")->GetModel()); }

  /// A form item "Colour" with an int field "Spinner1" (0 to 10) and a colour field.
  KELCAfrFormItem *AddFormItem() {
    // The local smart pointer gives up its reference when this method returns, so the returned raw
    // pointer is kept valid by ControlFrom, the parent of the new item.
    KELICAfrComponent *made = nullptr;
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // method that returns a pointer.
    EXPECT_EQ(At("Body/Section/ControlFrom")->CreateChild("KELCAfrFormItem", "Colour", nullptr, &made), S_OK);
    auto item = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    auto *formItem = dynamic_cast<KELCAfrFormItem *>(item.Get());
    auto zero = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(0));
    // Fields keep the order in which they are added: Spinner1 is entry 0 in a snapshot,
    // ColorPicker_Colour entry 1, and a field added by a test comes at entry 2 or later. Tests
    // that index "fields" depend on this.
    KELCAfrFormItemField *spinner = formItem->AddField("Spinner1", "int", "", zero.Get());
    EXPECT_NE(spinner, nullptr);
    // The bound is boxed in the field's own type, since a bound of another type is refused. The
    // temporary box lets go of its reference at the end of the statement, and the field still
    // shows 10 afterwards.
    spinner->SetMaximum(KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(10)).Get());
    formItem->AddField("ColorPicker_Colour", "KELVidRGBA", "", nullptr);
    return formItem;
  }

  KELTempDir _dir;
  KELSmartPtr<KELICAfrComponent> _window;
  // Records the events it receives in "events" and answers with its "answer" value. It is made
  // anew for each test, so a count of 1 means one event since the window was set up.
  KELSmartPtr<KELTestController> _controller;
};

// Follows one typed text through the whole path: the JSON names window, component and field, the
// text "7" is boxed as an int and stored in the field, and the event climbs from the form item to
// the window's controller, as no component in between has one.
TEST_F(KELComponentEvents, AFormItemFieldEventReachesTheWindowsController) {
  KELCAfrFormItem *item = AddFormItem();
  KELString error;
  // With no root component given, the window is looked up by the "window" entry. Tests that pass
  // _window as the root leave that entry out.
  ASSERT_EQ(KELCAfrEventSeam::DispatchEvent(nullptr, R"({"window": "TestWindowInstance",
      "component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["Spinner1"], "value": "7"})",
                                            &error),
            S_OK)
      << error;
  ASSERT_EQ(_controller->events.size(), 1u);
  const KELTestController::Seen &seen = _controller->events[0];
  EXPECT_EQ(seen.eventId, "ValueChanged");
  EXPECT_EQ(seen.propertyId, "Spinner1");
  EXPECT_EQ(seen.itemIds, std::vector<std::string>{"Spinner1"});
  // The item is cast to the interface so that both sides of the comparison have the pointer type
  // the controller recorded.
  EXPECT_EQ(seen.component, static_cast<KELICAfrComponent *>(item));
  // The cast proves that the controller gets an int box and not the text "7" that was sent.
  auto *boxed = dynamic_cast<KELBoxingOfint *>(seen.value.GetObject());
  ASSERT_NE(boxed, nullptr) << "the controller gets the field's boxed value";
  EXPECT_EQ(boxed->GetValue(), 7);
  EXPECT_EQ(item->FindField("Spinner1")->GetValueText(), KELUnicodeString("7"));

  nlohmann::json snapshot;
  KELCAfrEventSeam::WriteSnapshot(*_window, snapshot);
  // The four child steps are Body, Section, ControlFrom and Colour, then field 0 is Spinner1.
  // Indexing a const JSON value does not check that the entry exists, so this path must be kept in
  // step with the window file.
  const nlohmann::json &field =
      snapshot["component"]["children"][0]["children"][0]["children"][0]["children"][0]["fields"][0];
  EXPECT_EQ(field["name"], "Spinner1");
  EXPECT_EQ(field["value"], "7");
  EXPECT_EQ(field["maximum"], "10");
}

// Runs typed texts through an event under several languages and checks three results for each:
// whether it is taken, which double is stored, and how the snapshot writes it back.
TEST_F(KELComponentEvents, ATypedNumberIsReadAndShownInTheCatalogLanguagesForm) {
  struct Typed {
    const char *language, *typed;
    double stored;      // the field's value afterwards
    const char *shown;  // the snapshot's value text afterwards
    const char *reason; // a part of the refusal, or nullptr when taken
  };
  // In German a point groups thousands, so "1.500" can mean 1500 or 1,5 and is refused, while
  // "1.5" has too few digits behind the point for a group and is taken as 1.5. In French the space
  // groups, so "1 234,5" is stored as 1234.5 and shown without the group as "1234,5". Small values
  // are shown in plain decimals: 0.00001 does not become 1e-05, which "%g" would give.
  const Typed cases[] = {
      {"German", "1,5", 1.5, "1,5", nullptr},
      {"German", "1.5", 1.5, "1,5", nullptr},
      {"German", "0,00001", 0.00001, "0,00001", nullptr},
      {"German", "1.500", 0.25, "0,25", "could be 1500 or 1,5"},
      {"English", "1,5", 0.25, "0.25", "a comma groups thousands"},
      {"English", "0.00001", 0.00001, "0.00001", nullptr},
      {"French", "1 234,5", 1234.5, "1234,5", nullptr},
  };
  KELCAfrFormItem *item = AddFormItem();
  for (const Typed &c : cases) {
    // The language is set for the whole process and not for the window, so each row sets its own
    // before typing.
    KELCatalogPath::Configure("", c.language);
    auto start = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfdouble(0.25));
    KELCAfrFormItemField *field = item->FindField("Ratio");
    // The field is added in the first round and reused in later ones. Setting it back to 0.25
    // before each row is what lets a refused row expect 0.25 instead of the number left by the row
    // before.
    field = field ? field : item->AddField("Ratio", "double", "", start.Get());
    ASSERT_EQ(field->SetValue(start.Get()), S_OK);
    // Building the event as a JSON value lets dump() do the quoting of the typed text. The inner
    // braces around "Ratio" make an array of one element, so "items" is sent as a list.
    nlohmann::json event = {{"window", "TestWindowInstance"},
                            {"component", "Body/Section/ControlFrom/Colour"},
                            {"event", "ValueChanged"},
                            {"items", {"Ratio"}},
                            {"value", c.typed}};
    KELString error;
    HRESULT status = KELCAfrEventSeam::DispatchEvent(nullptr, event.dump(), &error);
    if (c.reason) {
      EXPECT_TRUE(FAILED(status)) << c.language << " " << c.typed;
      EXPECT_TRUE(error.Contains(c.reason)) << c.language << " " << c.typed << ": " << error;
    } else {
      EXPECT_EQ(status, S_OK) << c.language << " " << c.typed << ": " << error;
    }
    auto *stored = dynamic_cast<KELBoxingOfdouble *>(field->GetValue());
    ASSERT_NE(stored, nullptr);
    // Checked for refused rows too: there the stored value must still be the starting 0.25.
    EXPECT_DOUBLE_EQ(stored->GetValue(), c.stored) << c.language << " " << c.typed;
    nlohmann::json snapshot;
    KELCAfrEventSeam::WriteSnapshot(*_window, snapshot);
    const nlohmann::json &fields =
        snapshot["component"]["children"][0]["children"][0]["children"][0]["children"][0]["fields"];
    // Ratio was added after the two fields of AddFormItem, so it is the last entry.
    EXPECT_EQ(fields.back()["value"], c.shown) << c.language << " " << c.typed;
  }
  // The language setting outlives the fixture, so it is dropped here to keep later tests from
  // reading numbers in the last row's language.
  KELCatalogPath::ForgetConfiguration();
}

// A text the language could read as two numbers is refused beside the field
// with the sample catalog's reason in the user's language.
TEST_F(KELComponentEvents, AnAmbiguousNumberIsRefusedWithTheReasonInTheUserInterfaceLanguage) {
  struct Refused {
    const char *language, *typed, *reason;
  };
  // The quotation marks and accented letters are given as UTF-8 bytes. The literals are split
  // right after some of them because a hex escape swallows all hex digits that follow:
  // "\xA9crivez" would read the c as part of the escape, and "\x9E1" the 1. Some rows hold only
  // the start of the message, which is enough because the check looks for a part of the error. The
  // English row is a plain refusal, not an ambiguity.
  const Refused cases[] = {
      {"French", "1.500",
       "\xC2\xAB 1.500 \xC2\xBB peut se lire 1500 ou 1,5 : \xC3\xA9"
       "crivez-le sans le point, ou avec \xC2\xAB , \xC2\xBB "
       "pour les d\xC3\xA9"
       "cimales"},
      {"French", "2.500", "\xC2\xAB 2.500 \xC2\xBB peut se lire 2500 ou 2,5 :"},
      {"German", "1.500",
       "\xE2\x80\x9E"
       "1.500\xE2\x80\x9C kann 1500 oder 1,5 bedeuten: schreiben Sie die Zahl ohne Punkt oder mit "
       "\xE2\x80\x9E,\xE2\x80\x9C f\xC3\xBCr die Nachkommastellen"},
      {"German", "12.345",
       "\xE2\x80\x9E"
       "12.345\xE2\x80\x9C kann 12345 oder 12,345 bedeuten"},
      {"English", "1,5",
       "\xE2\x80\x9C"
       "1,5\xE2\x80\x9D is not a number in English: a comma groups thousands there; write the decimals "
       "after a point (1.5)"},
  };
  KELCAfrFormItem *item = AddFormItem();
  auto start = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfdouble(0.25));
  KELCAfrFormItemField *field = item->AddField("Ratio", "double", "", start.Get());
  ASSERT_NE(field, nullptr);
  for (const Refused &c : cases) {
    // The sample catalogs are passed along with the language because the expected sentences come
    // from them.
    KELCatalogPath::Configure(KEL_SAMPLE_CATALOGS, c.language);
    nlohmann::json event = {{"window", "TestWindowInstance"},
                            {"component", "Body/Section/ControlFrom/Colour"},
                            {"event", "ValueChanged"},
                            {"items", {"Ratio"}},
                            {"value", c.typed}};
    KELString error;
    EXPECT_TRUE(FAILED(KELCAfrEventSeam::DispatchEvent(nullptr, event.dump(), &error))) << c.language << " " << c.typed;
    EXPECT_TRUE(error.Contains(c.reason)) << c.language << " \"" << c.typed << "\": " << error;
    auto *stored = dynamic_cast<KELBoxingOfdouble *>(field->GetValue());
    ASSERT_NE(stored, nullptr);
    // The one field serves all rows without being set back, so a single row that was wrongly taken
    // would also fail the rows after it.
    EXPECT_DOUBLE_EQ(stored->GetValue(), 0.25) << c.language << " " << c.typed << " changed the value";
  }
  KELCatalogPath::ForgetConfiguration();
}

// "2,5" is a proper number in German, 2.5, so it gets past the reading of the language's form and
// is refused because the field is an int. The field keeps its starting 0.
TEST_F(KELComponentEvents, AnIntegerFieldTakesOnlyWholeNumbersInTheLanguagesForm) {
  KELCAfrFormItem *item = AddFormItem();
  KELCatalogPath::Configure("", "German");
  KELString error;
  const char *event = R"({"window": "TestWindowInstance", "component": "Body/Section/ControlFrom/Colour",
      "event": "ValueChanged", "items": ["Spinner1"], "value": "2,5"})";
  EXPECT_TRUE(FAILED(KELCAfrEventSeam::DispatchEvent(nullptr, event, &error)));
  EXPECT_TRUE(error.Contains("not a whole number")) << error;
  EXPECT_EQ(item->FindField("Spinner1")->GetValueText(), KELUnicodeString("0"));
  KELCatalogPath::ForgetConfiguration();
}

// The masking comes from the tweaker class set on the field, as the value type is the same
// KELUnicodeString that ordinary text fields use. The field itself keeps the typed text and
// GetValueText returns it, while the snapshot must not contain it.
TEST_F(KELComponentEvents, APasswordFieldNeverShowsItsValueToTheViewOrTheSnapshot) {
  KELCAfrFormItem *item = AddFormItem();
  auto empty = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELUnicodeString(KELUnicodeString()));
  KELCAfrFormItemField *password = item->AddField("Password", "KELUnicodeString", "", empty.Get());
  ASSERT_NE(password, nullptr);
  ASSERT_EQ(item->SetTweakerClass("Password", "KELAfrCtlTweakerPasswordText"), S_OK);
  KELString error;
  ASSERT_EQ(KELCAfrEventSeam::DispatchEvent(nullptr, R"({"window": "TestWindowInstance",
      "component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["Password"], "value": "s3cr3t-Word"})",
                                            &error),
            S_OK)
      << error;
  EXPECT_EQ(password->GetValueText(), KELUnicodeString("s3cr3t-Word")) << "the control still gets what was typed";

  nlohmann::json snapshot;
  KELCAfrEventSeam::WriteSnapshot(*_window, snapshot);
  // The whole snapshot is searched as text, so the password would be found under any key and in
  // any component, not just in the field's own entry.
  EXPECT_EQ(snapshot.dump().find("s3cr3t-Word"), std::string::npos) << "the snapshot holds the password in the clear";
  const nlohmann::json &fields =
      snapshot["component"]["children"][0]["children"][0]["children"][0]["children"][0]["fields"];
  // The size is checked first because entry 2 is read next: Spinner1 and ColorPicker_Colour come
  // before Password.
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[2]["masked"], true);
  EXPECT_EQ(fields[0]["masked"], false);
}

// Each field's widget and snapshot entry show its value and bounds in the
// forms of its type; a choice that is not a box of text shows as empty.
TEST_F(KELComponentEvents, FieldsShowTheirValuesAndBoundsInTheFormsOfTheirTypes) {
  KELCAfrFormItem *item = AddFormItem();
  // Boxes a value for the length of one statement. The temporary pointer releases its reference
  // when the statement ends, after the field has been given the object.
  auto box = [](auto *made) { return KELSmartPtr<KELBaseUnknown>::Adopt(made); };
  KELCAfrFormItemField *ratio = item->AddField("Ratio", "double", "", box(new KELBoxingOfdouble(0.5)).Get());
  ASSERT_NE(ratio, nullptr);
  ASSERT_EQ(ratio->SetMinimum(box(new KELBoxingOfdouble(0.25)).Get()), S_OK);
  // An int 2 is not converted for a double field. The refused bound leaves nothing behind, which
  // is why Ratio has an empty maximum in the table below.
  EXPECT_EQ(ratio->SetMaximum(box(new KELBoxingOfint(2)).Get()), E_INVALIDARG) << "a bound of another type";
  KELCAfrFormItemField *name =
      item->AddField("Name", "KELUnicodeString", "", box(new KELBoxingOfKELUnicodeString("Ann")).Get());
  ASSERT_NE(name, nullptr);
  // The second choice is an int box in a text field. It stays in the list but has an empty text,
  // so the snapshot shows the choices as "Ann" and "".
  name->SetChoices({box(new KELBoxingOfKELUnicodeString("Ann")), box(new KELBoxingOfint(7))}, false);

  struct Shown {
    const char *field, *value, *minimum, *maximum;
  };
  // The rows must stand in the order in which the fields were added, since the row number is also
  // the index into the snapshot's "fields". The colour field was added without a value and so
  // shows an empty text.
  const Shown table[] = {{"Spinner1", "0", "", "10"},
                         {"ColorPicker_Colour", "", "", ""},
                         {"Ratio", "0.5", "0.25", ""},
                         {"Name", "Ann", "", ""}};
  KELSmartPtr<KELVidWidget> view = item->GetView();
  ASSERT_TRUE(view);
  nlohmann::json entry;
  // The item writes its own entry here, so "fields" is at the top level and no path through the
  // window's children is needed.
  item->WriteSnapshot(entry);
  ASSERT_EQ(entry["fields"].size(), std::size(table));
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const Shown &shown = table[i];
    // A field's widget bears the field's name, which is how it is found in the item's view.
    KELVidWidget *widget = view->FindDescendant(shown.field);
    ASSERT_NE(widget, nullptr) << shown.field;
    EXPECT_EQ(widget->GetProperty("Value"), KELUnicodeString(shown.value)) << shown.field;
    EXPECT_EQ(widget->GetProperty("Minimum"), KELUnicodeString(shown.minimum)) << shown.field;
    EXPECT_EQ(widget->GetProperty("Maximum"), KELUnicodeString(shown.maximum)) << shown.field;
    const nlohmann::json &field = entry["fields"][i];
    EXPECT_EQ(field["value"], shown.value) << shown.field;
    EXPECT_EQ(field["minimum"], shown.minimum) << shown.field;
    EXPECT_EQ(field["maximum"], shown.maximum) << shown.field;
    EXPECT_FALSE(field.contains("unit")) << shown.field << ": a box is no magnitude";
  }
  EXPECT_EQ(entry["fields"][3]["choices"], nlohmann::json::array({"Ann", ""}));
  EXPECT_EQ(entry["fields"][2]["number"], "0.5");
}

// A component's template is its class's, else its run-time class's or an
// ancestor's; answers kept for a class follow templates added later.
TEST(KELCAfrViewTemplateRegistry, AComponentFindsItsTemplateAlsoWhenOneIsAddedLater) {
  // The registry is shared by the whole process and the templates added here stay in it, so the
  // test uses the representation "TestOdd", which the window file does not use.
  KELCAfrViewTemplateRegistry &registry = KELCAfrViewTemplateRegistry::Get();
  const KELMetaObject &form = *KELCAfrForm::ClassMetaObject();
  // Returns the added template so that a lookup can be compared by identity with the one expected.
  auto add = [&](const char *className, const char *representation) {
    auto made = std::make_shared<KELCAfrViewTemplate>(className, representation, KELCAfrWidgetTemplate());
    registry.Add(made);
    return made;
  };
  // This lookup finds nothing and comes first on purpose. The templates are then added from the
  // least to the most specific class, with the same question asked after each, so an answer
  // remembered from an earlier lookup would show up as a wrong result.
  EXPECT_EQ(registry.FindForComponent(form, "KELTestPanel", "TestOdd"), nullptr);
  auto ofAncestor = add("KELCAfrComponent", "TestOdd");
  EXPECT_EQ(registry.FindForComponent(form, "KELTestPanel", "TestOdd"), ofAncestor);
  auto ofRuntimeClass = add("KELCAfrForm", "TestOdd");
  EXPECT_EQ(registry.FindForComponent(form, "KELTestPanel", "TestOdd"), ofRuntimeClass);
  auto ofComponentClass = add("KELTestPanel", "TestOdd");
  EXPECT_EQ(registry.FindForComponent(form, "KELTestPanel", "TestOdd"), ofComponentClass);
  EXPECT_EQ(registry.FindForComponent(form, "KELTestPanel", "TestOther"), nullptr) << "another representation";
  // The templates of KELCAfrForm and KELTestPanel do not apply to a plain KELCAfrComponent, so the
  // answer is again the one added first.
  EXPECT_EQ(registry.FindForComponent(*KELCAfrComponent::ClassMetaObject(), "KELTestBare", "TestOdd"), ofAncestor);
}

// A boxed number reads as "%d" or "%g" would write it.
TEST(KELCAfrFormItemField, BoxedNumbersReadAsThePrintfFormsWrite) {
  // The smallest int is written as a difference because 2147483648 does not fit an int, so
  // negating that literal would not give an int.
  for (int whole : {0, 7, -3, 2147483647, -2147483647 - 1}) {
    auto boxed = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(whole));
    EXPECT_EQ(KELCAfrFormItemField::TextOfBox(boxed.Get(), "int"), KELUnicodeString::Format("%d", whole));
  }
  // The values sit at the turning points of "%g", which keeps six significant digits: 123456 stays
  // as it is, 1234567 becomes 1.23457e+06, and 999999.5 rounds up to 1e+06. 0.0001 is still
  // written in decimals while 1e-05 is not, and negative zero keeps its sign as "-0".
  for (double real : {0.0, -0.0, 0.5, -2.25, 1e-05, 0.0001, 123456.0, 1234567.0, 1e6, 3.14159265358979, 1e300, -1e-300,
                      5e-324, 1.0 / 3.0, 999999.5, 0.1 + 0.2}) {
    auto boxed = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfdouble(real));
    EXPECT_EQ(KELCAfrFormItemField::TextOfBox(boxed.Get(), "double"), KELUnicodeString::Format("%g", real)) << real;
  }
  auto whole = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(4));
  // The type name must match the box: an int 4 is not widened to a double but gives an empty text,
  // as a null pointer does.
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(whole.Get(), "double"), KELUnicodeString()) << "a box of another type";
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(nullptr, "int"), KELUnicodeString());
}

// Asks for texts in two ways. Under a type name that has no box class, the kind of box decides the
// text; under the name of a box type, a box of another type gives an empty text.
TEST(KELCAfrFormItemField, EveryBoxTypeGivesItsTextAndAnythingElseNone) {
  const KELVidRGBA shade{1, 2, 3, 4};
  auto text = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELUnicodeString(KELUnicodeString("Grüße 12")));
  auto colour = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELVidRGBA(shade));
  auto whole = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(-12));
  auto real = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfdouble(2.5));
  // A model is a live object but not a box, so it stands for the objects that have no text to
  // show.
  auto model = KELSmartPtr<KELBaseUnknown>::Adopt(static_cast<KELSYPObject *>(new KELTestSection()));
  // A value type without a box class of its own takes any object.
  const KELString anyType = "KELTestAnyType";
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(text.Get(), anyType), KELUnicodeString("Grüße 12"));
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(colour.Get(), anyType), KELUnicodeString(shade.ToText()));
  // Guards the comparison above it: were the colour's text empty, that check would also pass for a
  // box that gave no text.
  EXPECT_FALSE(shade.ToText().IsEmpty());
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(whole.Get(), anyType), KELUnicodeString("-12"));
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(real.Get(), anyType), KELUnicodeString("2.5"));
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(model.Get(), anyType), KELUnicodeString()) << "an object that is no box";
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(text.Get(), "KELUnicodeString"), KELUnicodeString("Grüße 12"));
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(colour.Get(), "KELVidRGBA"), KELUnicodeString(shade.ToText()));
  EXPECT_EQ(KELCAfrFormItemField::TextOfBox(text.Get(), "KELVidRGBA"), KELUnicodeString()) << "a box of another type";
}

/// A tweaker class of a library's own, outside the tweaker table.
class KELTestOwnTweaker : public KELVidCtlTweaker {
  KEL_DECLARE_CLASS(KELTestOwnTweaker)
protected:
  // The destructor is protected, so a tweaker cannot be put on the stack or deleted directly by
  // outside code; it ends when its last reference is released.
  ~KELTestOwnTweaker() override = default;
  // The new widget is attached to the container through its constructor, so it lives on there
  // after the temporary pointer has released the creator's reference. The name "Built" is what the
  // test looks for to tell that this method ran.
  void BuildContent() override {
    KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(TryRetrieveSypNamedObject(ContainerName), "Built"));
  }
};
KEL_IMPLEMENT_CLASS(KELTestOwnTweaker, KELVidCtlTweaker, "Test")

TEST_F(KELComponentEvents, AFieldOfATweakerClassOfALibrarysOwnIsShownByABuiltTweakerOfThatClass) {
  // The class has to be known to the object model before the view is refreshed, since the tweaker
  // is made from its class name.
  KELObjectModel::Get().RegisterFactory(
      "KELTestOwnTweaker", []() -> KELBaseUnknown * { return static_cast<KELVidWidget *>(new KELTestOwnTweaker()); });
  KELCAfrFormItem *item = AddFormItem();
  auto empty = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELUnicodeString(KELUnicodeString()));
  struct Case {
    const char *field;
    const char *tweaker;
    const char *widgetClass;
  };
  // Three ways a tweaker class can turn out: a registered class of its own gives an object of that
  // class, while a class from the table and an unknown name both give a plain KELVidWidget. In all
  // three the widget's Class property keeps the name that was set.
  const Case cases[] = {
      {"Own", "KELTestOwnTweaker", "KELTestOwnTweaker"},
      {"Table", "KELAfrCtlTweakerTextEditor", "KELVidWidget"}, // drawn from the field's properties
      {"Unknown", "KELTestNoSuchTweaker", "KELVidWidget"},
  };
  // Capturing starts before the tweaker classes are set, so a message printed while setting them
  // or while refreshing the view would be caught. Looking for a class that is not there must stay
  // silent.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (const Case &c : cases) {
    ASSERT_TRUE(item->AddField(c.field, "KELUnicodeString", "", empty.Get()));
    ASSERT_EQ(item->SetTweakerClass(c.field, c.tweaker), S_OK);
  }
  item->RefreshView();
  std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "") << "an unknown class is no error of the object model";
  KELSmartPtr<KELVidWidget> view = item->GetView();
  ASSERT_TRUE(view);
  for (const Case &c : cases) {
    KELVidWidget *shown = view->FindDescendant(c.field);
    ASSERT_TRUE(shown) << c.field;
    // One side is made a std::string so that the names are compared as text and not as pointers.
    EXPECT_EQ(shown->GetClassName(), std::string(c.widgetClass)) << c.field;
    EXPECT_EQ(shown->GetProperty("Class"), KELUnicodeString(c.tweaker)) << c.field;
  }
  auto *own = dynamic_cast<KELTestOwnTweaker *>(view->FindDescendant("Own"));
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->IsBuilt());
  EXPECT_EQ(own->GetFieldName(), KELString("Own"));
  EXPECT_TRUE(own->TryRetrieveSypNamedObject("Built")) << "its own content is built";
  // A second refresh must find the existing tweaker again. The same pointer shows that it was not
  // replaced, which would lose whatever content it had built.
  item->RefreshView();
  EXPECT_EQ(view->FindDescendant("Own"), own) << "the tweaker is made once";
}

// "masked" tells the sender that the event was aimed at a password field, so it has to be right
// for refused events as well, where the typed text is no less secret.
TEST_F(KELComponentEvents, TheAnswerToAnEventTellsAChangeOfAPasswordFieldEvenWhenItIsRefused) {
  KELCAfrFormItem *item = AddFormItem();
  auto empty = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELUnicodeString(KELUnicodeString()));
  ASSERT_NE(item->AddField("Password", "KELUnicodeString", "", empty.Get()), nullptr);
  ASSERT_EQ(item->SetTweakerClass("Password", "KELAfrCtlTweakerPasswordText"), S_OK);
  struct Case {
    const char *json;
    HRESULT status;
    bool masked;
  };
  // In these rows the first item decides: ["Password", 1] is malformed yet masked, while
  // ["Spinner1", "Password"] is not masked. The name alone is not enough, as ControlFrom has no
  // field Password and its event is taken unmasked. A malformed event gives E_INVALIDARG, a
  // component or field that does not exist E_FAIL. Backslashes work in a chain like slashes, and a
  // single item may be given without a list.
  const Case cases[] = {
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["Password"], "value": "pw"})",
       S_OK, true},
      {R"({"component": "Body\\Section\\ControlFrom\\Colour", "event": "ValueChanged", "items": "Password", "value": "pw"})",
       S_OK, true},
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["Password"], "value": ["pw"]})",
       E_INVALIDARG, true},
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["Password", 1], "value": "pw"})",
       E_INVALIDARG, true},
      {R"({"component": "Body/Section/ControlFrom/Colour", "items": ["Password"], "value": "pw"})", E_INVALIDARG, true},
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["Spinner1", "Password"], "value": "3"})",
       S_OK, false},
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["NoField"], "value": "pw"})",
       E_FAIL, false},
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "value": "pw"})", E_INVALIDARG,
       false},
      {R"({"component": "Body/Section/ControlFrom", "event": "ValueChanged", "items": ["Password"], "value": "pw"})",
       S_OK, false},
      {R"({"component": "Body/Section/ControlFrom/Nowhere", "event": "ValueChanged", "items": ["Password"], "value": "pw"})",
       E_FAIL, false},
      {R"(["Password"])", E_INVALIDARG, false},
  };
  for (const Case &c : cases) {
    KELCAfrEventSeam::Answer answer;
    // Starts with the opposite of the expected value, so the check passes only if DispatchEvent
    // writes the flag itself, also on its early failures.
    answer.masked = !c.masked;
    HRESULT status = KELCAfrEventSeam::DispatchEvent(_window.Get(), c.json, answer);
    EXPECT_EQ(status, c.status) << c.json << ": " << answer.error;
    EXPECT_EQ(answer.masked, c.masked) << c.json;
    // The error text is empty exactly when the event is taken.
    EXPECT_EQ(answer.error.IsEmpty(), SUCCEEDED(c.status)) << c.json;
  }

  // The flag is cleared on the parent form, not on the item, and still locks the item's fields:
  // the event is refused with E_ACCESSDENIED.
  ASSERT_EQ(At("Body/Section/ControlFrom")->SetProperty("EnableFlag", KELSYPValue::Int(0)), S_OK);
  KELCAfrEventSeam::Answer refused;
  EXPECT_EQ(KELCAfrEventSeam::DispatchEvent(nullptr, R"({"window": "TestWindowInstance",
      "component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["Password"], "value": "pw2"})",
                                            refused),
            E_ACCESSDENIED);
  EXPECT_TRUE(refused.masked) << "a locked password field is still a password field";
  // "pw" comes from the rows above that were taken. Finding it unchanged shows that "pw2" was
  // refused before anything was stored.
  EXPECT_EQ(item->FindField("Password")->GetValueText(), KELUnicodeString("pw"));
}

// Sends events that fail at different stages, from broken JSON to a value outside the range of its
// type, and checks that none of them changes the field or is heard by the controller.
TEST_F(KELComponentEvents, AValueThatDoesNotFitTheFieldIsRefused) {
  KELCAfrFormItem *item = AddFormItem();
  struct Case {
    const char *json;
    HRESULT status;
  };
  // "seven" is no number and 300 is too large for a colour channel, so both are well-formed events
  // with values that do not fit. Text that breaks off in the middle of the JSON comes back as a
  // status too, not as an exception.
  const Case cases[] = {
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["Spinner1"], "value": "seven"})",
       E_INVALIDARG},
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["ColorPicker_Colour"], "value": "300 0 0"})",
       E_INVALIDARG},
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "items": ["NoField"], "value": "1"})",
       E_FAIL},
      {R"({"component": "Body/Section/ControlFrom/Colour", "event": "ValueChanged", "value": "1"})", E_INVALIDARG},
      {R"({"component": "Body/Nowhere", "event": "ValueChanged"})", E_FAIL},
      {R"({"component": "Body", "items": ["x"]})", E_INVALIDARG},
      {R"({"component": "Body", "event": "X", "items": [1]})", E_INVALIDARG},
      {R"(["not", "an", "object"])", E_INVALIDARG},
      {R"({"component": )", E_INVALIDARG},
  };
  for (const Case &c : cases) {
    // A new error string for each row keeps a message from an earlier row from passing for this
    // one.
    KELString error;
    EXPECT_EQ(KELCAfrEventSeam::DispatchEvent(_window.Get(), c.json, &error), c.status) << c.json;
    EXPECT_FALSE(error.IsEmpty()) << c.json;
  }
  EXPECT_TRUE(_controller->events.empty()) << "a refused event reaches no controller";
  EXPECT_EQ(item->FindField("Spinner1")->GetValueText(), KELUnicodeString("0"));

  // Three numbers are enough for a colour: "10 20 30" is stored with alpha 255. The event also
  // leaves out the error argument and gives its item as a plain string.
  EXPECT_EQ(KELCAfrEventSeam::DispatchEvent(_window.Get(), R"({"component": "Body/Section/ControlFrom/Colour",
      "event": "ValueChanged", "items": "ColorPicker_Colour", "value": "10 20 30"})"),
            S_OK);
  auto *colour = dynamic_cast<KELBoxingOfKELVidRGBA *>(item->FindField("ColorPicker_Colour")->GetValue());
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->GetValue(), (KELVidRGBA{10, 20, 30, 255}));
}

// An event climbs from its component until it meets a controller and goes no further. The one on
// Body hears the event of Section and its E_FAIL is returned to the caller, even though the window
// has a controller as well. Toolbar lies beside Body, so its event goes to the window's
// controller.
TEST_F(KELComponentEvents, TheNearestControllerGetsTheEventAndItsAnswerComesBack) {
  auto inner = KELSmartPtr<KELTestController>::Adopt(new KELTestController());
  inner->answer = E_FAIL;
  At("Body")->SetController(inner.Get());
  EXPECT_EQ(At("Body/Section")->FireEvent("Something", {}, KELSYPValue()), E_FAIL);
  EXPECT_EQ(inner->events.size(), 1u);
  EXPECT_TRUE(_controller->events.empty());
  EXPECT_EQ(At("Toolbar")->FireEvent("Apply", {}, KELSYPValue()), S_OK);
  ASSERT_EQ(_controller->events.size(), 1u);
  EXPECT_EQ(_controller->events[0].eventId, "Apply");
  EXPECT_EQ(_controller->events[0].component->GetComponentClass(), "KELCAfrToolbar");
}

TEST_F(KELComponentEvents, ControllersDerivedFromTheAdapterBaseReceiveEvents) {
  class CountingController : public KELAdapterCAfrComponentController {
  public:
    // Answers differently for "Ok" and for other events, so the test can tell that the
    // controller's own result is what FireEvent returns.
    HRESULT OnComponentEvent(KELCAfrComponentControllerArg *arg) override {
      ++count;
      return arg->GetEventID() == "Ok" ? S_OK : E_FAIL;
    }
    int count = 0;
  };
  // The object is kept under its own class so that its count can be read, and is handed to the
  // window as the interface asked of it. Setting it replaces the recording controller of the
  // fixture, which then hears nothing.
  auto counting = KELSmartPtr<CountingController>::Adopt(new CountingController());
  KELSmartPtr<KELICAfrComponentController> controller = KELQueryInterface<KELICAfrComponentController>(counting.Get());
  ASSERT_TRUE(controller) << "the adapter base offers the controller interface";
  _window->SetController(controller.Get());
  EXPECT_EQ(At("Toolbar")->FireEvent("Ok", {}, KELSYPValue()), S_OK);
  EXPECT_EQ(At("Toolbar")->FireEvent("Other", {}, KELSYPValue()), E_FAIL);
  EXPECT_EQ(counting->count, 2);
  EXPECT_TRUE(_controller->events.empty()) << "the window has one controller at a time";
}

// Changes Title, Count and visibility by way of the component or its model and reads the result
// from the widgets, with no refresh in between: the bindings of the Undef template carry the
// change.
TEST_F(KELComponentEvents, PropertiesSetOnTheModelUpdateTheBoundView) {
  KELSmartPtr<KELICAfrComponent> section = At("Body/Section");
  KELSmartPtr<KELVidWidget> view = section->GetView();
  ASSERT_TRUE(view) << "showing the window builds the views";
  // These raw pointers are kept valid by the view that owns the labels. They may be held through
  // the test because nothing here rebuilds the view.
  KELVidWidget *title = view->FindDescendant("SectionTitle");
  KELVidWidget *count = view->FindDescendant("SectionCount");
  ASSERT_TRUE(title && count);
  EXPECT_EQ(title->GetText(), KELUnicodeString("Colours"));
  EXPECT_EQ(view->GetParent(), At("Body")->GetView().Get()) << "a view sits in its parent's view";

  ASSERT_EQ(section->SetProperty("Title", KELSYPValue::Unicode("Couleurs")), S_OK);
  EXPECT_EQ(title->GetText(), KELUnicodeString("Couleurs"));
  Section()->SetCount(12);
  EXPECT_EQ(count->GetText(), KELUnicodeString("12"));
  Section()->SetVisibility(false);
  EXPECT_FALSE(view->IsVisible()) << "the view follows the model's visibility";

  // "x" cannot become a count, so the property is refused and the label still shows the 12 set
  // before.
  EXPECT_EQ(section->SetProperty("Count", KELSYPValue::Unicode("x")), E_INVALIDARG);
  EXPECT_EQ(count->GetText(), KELUnicodeString("12"));
}

TEST_F(KELComponentEvents, ANodeBuildsItsViewOnceAndNeverIntoItself) {
  KELTestSection *section = Section();
  KELVidWidget *view = section->GetModelView();
  ASSERT_NE(view, nullptr);
  KELVidWidget *holder = view->GetParent();
  // Asking the node to build its view inside that same view, or inside one of the view's own
  // labels, would make the view its own ancestor. Both calls just return the existing view and
  // leave it under its old parent.
  EXPECT_EQ(section->GenericRepCreation(static_cast<KELBaseUnknown *>(view)), static_cast<KELBaseUnknown *>(view));
  EXPECT_EQ(section->GenericRepCreation(static_cast<KELBaseUnknown *>(view->FindDescendant("SectionTitle"))),
            static_cast<KELBaseUnknown *>(view));
  EXPECT_EQ(view->GetParent(), holder) << "the view stays where it was";
  EXPECT_EQ(section->GetModelView(), view) << "a built view is kept";

  auto extra = KELSmartPtr<KELTestSection>::Adopt(new KELTestSection());
  extra->SetName("Extra");
  // The append below builds a view for the new child at once because the section's own view is
  // already finished.
  ASSERT_TRUE(section->GetFinalizeViewFlag());
  ASSERT_EQ(section->Append(extra.Get()), S_OK);
  ASSERT_NE(extra->GetModelView(), nullptr) << "a child appended to a finished view gets its view";
  EXPECT_EQ(extra->GetModelView()->GetParent(), view);
  EXPECT_EQ(extra->Append(section), E_INVALIDARG) << "a node cannot hold its own ancestor";
  // The test still holds a reference to the node, so it outlives its removal and can be asked
  // about its parent and its view.
  extra->Remove();
  EXPECT_EQ(extra->GetParent(), nullptr);
  EXPECT_EQ(extra->GetModelView()->GetParent(), nullptr) << "a removed child takes its view along";
}

// Shows two ways to a handler: Cleared reaches ResetCB through the view template, and an event
// named ResetCB calls it directly. In both cases the event still goes on to the controller, hence
// two recorded events.
TEST_F(KELComponentEvents, ViewEventsCallTheModelsHandlersWhileTheModelLives) {
  Section()->SetCount(5);
  EXPECT_EQ(At("Body/Section")->FireEvent("Cleared", {}, KELSYPValue()), S_OK);
  EXPECT_EQ(Section()->resets, 1) << "the view template routes Cleared to ResetCB";
  EXPECT_EQ(Section()->GetCount(), 0);
  EXPECT_EQ(At("Body/Section")->FireEvent("ResetCB", {}, KELSYPValue()), S_OK);
  EXPECT_EQ(Section()->resets, 2) << "an event named like a handler calls it";
  ASSERT_EQ(_controller->events.size(), 2u) << "the controller hears the events too";
}

TEST_F(KELComponentEvents, WidgetsOfTheViewCallTheModelsHandlersWeakly) {
  KELSmartPtr<KELVidWidget> view = At("Body/Section")->GetView();
  // Built from the raw pointer without Adopt, so it adds a reference of its own. That keeps the
  // button alive when the window is taken apart below.
  KELSmartPtr<KELVidWidget> button(view->FindDescendant("ClearButton"));
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->IsA("KELVidCtlButton")) << "views are made of the toolkit's widget classes";
  EXPECT_TRUE(view->FindDescendant("SectionTitle")->IsA("KELVidGPLabel"));
  Section()->SetCount(3);
  EXPECT_EQ(button->HandleUserInput("Click"), S_OK);
  EXPECT_EQ(Section()->resets, 1);
  EXPECT_EQ(Section()->GetCount(), 0);

  // The button outlives its section: a click then reaches nobody.
  KELWeakRef<KELSYPObject> section(Section());
  // The section goes away only once its holders let go: the service gives up the window, Body
  // gives up the section, and the fixture drops its own reference. The window is reset last
  // because At still needs it. The test keeps holding the view, so the expiry shows that the view
  // does not own its model.
  Services::KELCAfrDeleteComponent("TestWindowInstance");
  At("Body")->RemoveChild(At("Body/Section").Get());
  _window.Reset();
  ASSERT_TRUE(section.IsExpired()) << "the view holds its model only weakly";
  EXPECT_EQ(button->HandleUserInput("Click"), S_OK);
}

// Setting the representation type only records it; the view changes when the form is reloaded, and
// until then it still names the template "KELTestSection/Undef".
TEST_F(KELComponentEvents, ReloadingAFormRebuildsItsViewFromTheRepresentationType) {
  KELSmartPtr<KELICAfrComponent> section = At("Body/Section");
  ASSERT_EQ(section->SetProperty("RepresentationType", KELSYPValue::String("Wide")), S_OK);
  EXPECT_EQ(section->GetView()->GetProperty("ViewTemplate"), KELUnicodeString("KELTestSection/Undef"))
      << "a built view keeps its template until the form is reloaded";
  ASSERT_EQ(section->ReloadForm(), S_OK);
  // Fetched again because the reload makes a new view, and a pointer taken earlier would show the
  // old one.
  KELSmartPtr<KELVidWidget> view = section->GetView();
  EXPECT_EQ(view->GetProperty("ViewTemplate"), KELUnicodeString("KELTestSection/Wide"));
  EXPECT_EQ(view->GetProperty("Layout"), KELUnicodeString("Horizontal"));
  EXPECT_EQ(view->GetParent(), At("Body")->GetView().Get());
  // The Wide template describes nothing but a frame, so ControlFrom can be found here only because
  // the existing child view was moved over.
  EXPECT_TRUE(view->FindDescendant("ControlFrom")) << "the children's views move into the new view";
}

TEST_F(KELComponentEvents, TreeSelectionNamesTheSelectedNodes) {
  KELSmartPtr<KELICAfrComponent> tree = At("Body/MainPreferences");
  // Nodes are selected by name at any depth: Display lies two levels down under General, while
  // Tools is a direct child.
  ASSERT_EQ(tree->FireEvent("SelectionChanged", {"Display", "Tools"}, KELSYPValue()), S_OK);
  ASSERT_EQ(_controller->events.size(), 1u);
  EXPECT_EQ(_controller->events[0].selected, (std::vector<std::string>{"Display", "Tools"}));
  auto list = KELQueryInterface<KELICAfrList>(tree.Get());
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GetSelection().size(), 2u);

  KELAfrModelBase *general = tree->GetModel()->GetChildElement("General");
  ASSERT_NE(general, nullptr) << "tree node models form the tree";
  EXPECT_EQ(general->GetParent(), tree->GetModel());
  // The list also takes a selection as model objects. It replaces the two nodes selected before,
  // so one remains.
  list->SetSelection({KELSmartPtr<KELBaseUnknown>(static_cast<KELSYPObject *>(general))});
  ASSERT_EQ(list->GetSelection().size(), 1u);
  KELSmartPtr<KELAfrModelRoot> stranger = KELSmartPtr<KELAfrModelRoot>::Adopt(new KELAfrModelRoot());
  list->SetSelection({KELSmartPtr<KELBaseUnknown>(static_cast<KELSYPObject *>(stranger.Get()))});
  // The foreign model is dropped without a message, and the earlier selection does not come back
  // in its place.
  EXPECT_TRUE(list->GetSelection().empty()) << "a model of no element is not selected";

  EXPECT_EQ(list->HideElement("Tools"), S_OK);
  // Only direct children are listed, so Display is missing even though it is visible.
  EXPECT_EQ(list->GetVisibleElements(), (KELListValKELString{"General"}));
  EXPECT_FALSE(tree->GetModel()->GetChildElement("Tools")->GetVisibility());
  EXPECT_EQ(list->HideElement("Nothing"), E_FAIL);

  auto generalList = KELQueryInterface<KELICAfrList>(At("Body/MainPreferences/General").Get());
  ASSERT_TRUE(generalList);
  // Hiding works on the node's component and its model together. General was the last visible
  // child after Tools was hidden, so the parent's list is now empty until General is shown again.
  EXPECT_EQ(generalList->SetListVisibility(false), S_OK);
  EXPECT_FALSE(At("Body/MainPreferences/General")->GetVisibility());
  EXPECT_FALSE(tree->GetModel()->GetChildElement("General")->GetVisibility()) << "a node hides with its model";
  EXPECT_TRUE(list->GetVisibleElements().IsEmpty());
  generalList->SetListVisibility(true);
  EXPECT_EQ(list->GetVisibleElements(), (KELListValKELString{"General"}));
}

// A property bundle passed at creation fills the model of the new node, and the node joins both
// the component tree and the model tree under General.
TEST_F(KELComponentEvents, CreatedTreeNodesTakeTheirBundle) {
  KELAfrPropertyBundle bundle;
  bundle.SetText("Name", "Extra");
  bundle.SetText("Display", "Extra tools");
  bundle.SetText("Tooltip", "Tools of an add-on");
  KELICAfrComponent *made = nullptr;
  ASSERT_EQ(At("Body/MainPreferences/General")->CreateChild("KELCAfrTree", "Extra", &bundle, &made), S_OK);
  auto node = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  auto *model = dynamic_cast<KELAfrModelRoot *>(node->GetModel());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetDisplay(), KELUnicodeString("Extra tools"));
  EXPECT_EQ(model->GetParent()->GetName(), "General");
  EXPECT_TRUE(node->GetView()) << "a child added to a shown component gets its view";
  EXPECT_EQ(At("Body/MainPreferences/General/Extra"), node);

  KELAfrPropertyBundle wrong;
  wrong.SetText("Visibility", "maybe");
  // "maybe" is not a visibility value, so creation fails with a negative result and no half-made
  // child remains under Body. The out parameter may be null when the caller does not want the new
  // component.
  EXPECT_LT(At("Body")->CreateChild("KELCAfrTree", "Broken", &wrong, nullptr), 0);
  EXPECT_FALSE(At("Body/Broken"));
  EXPECT_LT(At("Body")->CreateChild("KELNoSuchClass", "X", nullptr, nullptr), 0);
}
} // namespace
