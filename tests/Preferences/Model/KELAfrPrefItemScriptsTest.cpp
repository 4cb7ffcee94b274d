//===- KELAfrPrefItemScriptsTest.cpp - Items: values computed and validated by scripts -===//
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrMePreferencesECMASUniverse.h"
#include "KELCAfrPreferenceControl.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELModelTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {
constexpr const char *kLibrary = R"(
function area(w, h) { return String(Number(w) * Number(h)); }
// Multiples of 5 are taken, other values rounded to one, negative ones refused.
function roundOrRefuse(oldValue, newValue) {
  var n = Number(newValue);
  if (n < 0) return '';
  return String(Math.round(n / 5) * 5);
}
function loopForever() { for (;;) {} }
function allocateForever() { var a = []; for (;;) a.push(new Array(4096).join('x') + a.length); }
function initialValues() { return ['7']; }
function comboValues() { return ['a', 'b']; }
function nothing() { return []; }
function refuseAll() { return ''; }
function failing() {
  return notDefinedAnywhere.length; // line 16 of the library
}
)";

/// Items of the repository ScriptRepo with the resources of ScriptTest and
/// the script library ItemScripts in an installation of their own.
class KELAfrPrefItemScriptsTest : public KELModelTest {
protected:
  // The script is written and the installation root set before the script universe is first asked
  // for, and kept environment values are dropped after `setenv` so that a root remembered from an
  // earlier test is not used. The page comes last because its items depend on all of this.
  void SetUp() override {
    KELModelTest::SetUp();
    root.Write("resources/scripts/ItemScripts.js", kLibrary);
    setenv("KELInstallationRoot", root.Path().c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    // 200 ms and 4 MiB (4 * 1024 * 1024 bytes) are small enough for `loopForever` and
    // `allocateForever` to be stopped quickly, while the short arithmetic functions stay well
    // within them.
    KELScriptLimits limits;
    limits.timeLimitMs = 200;
    limits.memoryLimitBytes = 4u * 1024u * 1024u;
    // With 1 the result is used without a null check; `TearDown` passes 0 and has to allow for
    // null.
    KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1)->SetLimits(limits);
    UseManager();
    page = MakePage("Scripts", "ScriptRepo", "ScriptTest");
  }
  // Undoes `SetUp` while the base fixture still stands: the universe and the page go first, then
  // the variable. The kept values are dropped again after `unsetenv`, otherwise the next test
  // could still see this temporary root.
  void TearDown() override {
    if (KELCAfrMePreferencesECMASUniverse *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(0))
      universe->Release();
    // The page is a member and would otherwise live until the fixture is destroyed, which is after
    // the base `TearDown` has run.
    page.Reset();
    unsetenv("KELInstallationRoot");
    KELEnvironment::ForgetKeptValues();
    KELModelTest::TearDown();
  }

  // The value written for `setting`, or nothing while none was.
  std::optional<int> Stored(const char *setting) {
    int value = 0;
    // A zero result means that no value could be read. Returning nothing in that case keeps a
    // setting never written apart from one written as 0.
    if (!page->GetSysSettingRepository()->ReadAttr(setting, &value))
      return std::nullopt;
    return value;
  }
  // The returned pointer owns the new box. Used as `Int(5).Get()` in a call, the temporary lives
  // until the full expression ends, so the callee may use the raw pointer during that call.
  static KELSmartPtr<KELBaseUnknown> Int(int value) {
    return KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(value));
  }
  // Walks from the item's template instance to its control form, the form item and the value
  // field. A missing link makes the remaining steps null, and `dynamic_cast` of null is null, so
  // the caller gets null instead of a crash. Where a form exists, the item must have a control,
  // since the control supplies both names.
  static KELCAfrFormItemField *ValueField(KELAfrPrefItem &item) {
    KELCAfrPreferenceControl *control = item.GetControl();
    KELSmartPtr<KELICAfrComponent> instance = item.GetTemplateInstance();
    KELSmartPtr<KELICAfrComponent> form = instance ? instance->FindChild("ControlFrom") : nullptr;
    KELSmartPtr<KELICAfrComponent> formItem = form ? form->FindChild(control->GetFormItemName()) : nullptr;
    auto *fields = dynamic_cast<KELCAfrFormItem *>(formItem.Get());
    return fields ? fields->FindField(control->GetValueFieldName()) : nullptr;
  }
  // The value the control's field shows, read from the form itself.
  static KELUnicodeString Shown(KELAfrPrefItem &item) {
    // The marker text makes a comparison fail visibly when there is no field, where an empty
    // string could pass for an empty value.
    KELCAfrFormItemField *field = ValueField(item);
    return field ? field->GetValueText() : KELUnicodeString("<no field>");
  }
  // What the form does when the user enters `value`: its field takes it, then
  // the item hears of the change.
  static void Enter(KELAfrPrefItem &item, int value) {
    KELCAfrFormItemField *field = ValueField(item);
    // A fatal assertion leaves `Enter` but not the calling test, whose later expectations still
    // run and may report follow-on failures.
    ASSERT_TRUE(field);
    ASSERT_EQ(field->SetValue(Int(value).Get()), S_OK);
    // The item is handed the field's own value, as it stands after `SetValue`, and not the box the
    // test created.
    item.OnValueChanged(field->GetValue(), "ValueChanged");
  }

  // Declared before `page`, so it is destroyed after it: the folder with the script outlives the
  // page that uses it.
  KELTempDir root;
  KELSmartPtr<KELCAfrPreferencePage> page;
};

// Checks the parser alone: no script runs, and `Margin` merely serves as the item on which the
// text is parsed. The named items are looked up on the page that all three share.
TEST_F(KELAfrPrefItemScriptsTest, InputValueReferencesGiveTheValuesOfTheNamedItemsInOrder) {
  KELSmartPtr<KELAfrPrefItem> width = AddItem(*page, "Width");
  KELSmartPtr<KELAfrPrefItem> height = AddItem(*page, "Height");
  KELSmartPtr<KELAfrPrefItem> margin = AddItem(*page, "Margin");
  // Expanding the page builds the controls, and the values 4 and 3 expected below are read once
  // these exist.
  page->SetExpandFlag(true);
  ASSERT_TRUE(width->GetControl() && height->GetControl());
  struct Case {
    const char *text;
    KELListValKELUnicodeString expected;
  };
  // The first two rows name the same items in opposite order, which shows that the result follows
  // the text and not the order in which the items were added.
  const Case cases[] = {
      {"InputValue:Width InputValue:Height", {"4", "3"}},
      {"InputValue:Height InputValue:Width", {"3", "4"}},
      // A name no item has is skipped: the later value moves up.
      {"InputValue:Missing InputValue:Height", {"3"}},
      {"InputValue:Width InputValue:Missing InputValue:Height", {"4", "3"}},
      {"  InputValue:Width  ", {"4"}},
      {"InputValue: Width", {}}, // the name runs from the colon to the next blank
      {"Width Height", {}},
      {"", {}},
      {"InputValue:Width trailing words", {"4"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(margin->ParseInputValueArguments(c.text), c.expected) << c.text;
}

// Covers the two ways `SetControlValue` takes a text: as references to input items, whose values
// are passed to the item's script, or as a plain value.
TEST_F(KELAfrPrefItemScriptsTest, AComputedValueFollowsItsInputsAndAPlainTextEqualToTheValueLeavesTheControlAlone) {
  KELSmartPtr<KELAfrPrefItem> width = AddItem(*page, "Width");
  KELSmartPtr<KELAfrPrefItem> height = AddItem(*page, "Height");
  KELSmartPtr<KELAfrPrefItem> area = AddItem(*page, "Area");
  page->SetExpandFlag(true);
  ASSERT_TRUE(area->GetControl());
  std::vector<std::string> &heard = Listen(*area);
  // Width is 4 and Height 3, so `area` returns 4 * 3 = 12. The result is checked both in the
  // control and in the form's field, because the two can differ, as the end of this test shows.
  area->SetControlValue("InputValue:Width InputValue:Height");
  EXPECT_EQ(area->GetControlValue(), KELUnicodeString("12"));
  EXPECT_EQ(Shown(*area), KELUnicodeString("12"));
  width->SetControlValue("6");
  // The references are given again after Width has changed, and this call computes 6 * 3 = 18. The
  // test does not expect Area to change from Width's setter alone.
  area->SetControlValue("InputValue:Width InputValue:Height");
  EXPECT_EQ(Shown(*area), KELUnicodeString("18")) << "the value follows its inputs";
  EXPECT_TRUE(heard.empty()) << "the setter sends no notice";

  // The field is changed behind the control's back: a text equal to the
  // control's value does not show it again, a different one does.
  ValueField(*area)->SetValueFromText("99");
  // From here the field shows 99 while the control still holds 18. Setting 18 compares equal to
  // the control's value and leaves the 99 in place; setting 19 differs and reaches the field.
  area->SetControlValue("18");
  EXPECT_EQ(Shown(*area), KELUnicodeString("99"));
  area->SetControlValue("19");
  EXPECT_EQ(Shown(*area), KELUnicodeString("19"));
}

// Follows an entered value through `roundOrRefuse`, whose answer is compared with what was
// entered: the same text accepts it, another text replaces it and an empty text refuses it.
TEST_F(KELAfrPrefItemScriptsTest, AValidationAcceptsCorrectsOrRefusesTheValueEntered) {
  KELSmartPtr<KELAfrPrefItem> margin = AddItem(*page, "Margin");
  page->SetExpandFlag(true);
  // Without a noted validation the values would be written as entered and the rows below would
  // test nothing.
  ASSERT_EQ(margin->HasUpdateValidation(), 1);
  struct Case {
    int entered;
    const char *shown;
    int stored;
    bool refused;
  };
  // The rows run in order on one item, so each starts from the value the row before it left. 12 /
  // 5 = 2.4 rounds to 2 and gives 10; 33 / 5 = 6.6 rounds to 7 and gives 35. The row with -3
  // expects 10 in the store because the row before it wrote 10.
  const Case cases[] = {
      {20, "20", 20, false}, // taken as it is: the control writes it
      {12, "10", 10, false}, // corrected: the correction is shown and written
      {11, "10", 10, false}, // corrected back to the old value: no refusal
      {-3, "10", 10, true},  // refused: the old value comes back, nothing is written
      {33, "35", 35, false}, // a refusal does not stick
  };
  std::vector<std::string> &heard = Listen(*margin);
  for (const Case &c : cases) {
    // `heard` refers to one list that goes on collecting, so it is emptied to hold the notices of
    // this row alone.
    heard.clear();
    Enter(*margin, c.entered);
    EXPECT_EQ(Shown(*margin), KELUnicodeString(c.shown)) << c.entered;
    EXPECT_EQ(margin->GetControlValue(), KELUnicodeString(c.shown)) << c.entered;
    EXPECT_EQ(Stored("Margin"), c.stored) << c.entered;
    // An accepted or corrected value must leave the refusal empty. The row with 33 follows a
    // refused one and so proves that the old reason is cleared.
    EXPECT_EQ(margin->GetRefusal(),
              c.refused ? KELUnicodeString("A margin of -3 is out of range.") : KELUnicodeString())
        << c.entered;
    // Both notices come once and in this order whatever the outcome, so a listener also hears of a
    // refused entry, after which the old value is shown again.
    EXPECT_EQ(heard, (std::vector<std::string>{"ControlValue", "ValueChanged"})) << c.entered;
    EXPECT_FALSE(margin->IsValidating());
  }
}

// One setting runs into the time limit and the other into the memory limit. Both must end as a
// refusal, and the universe, which the tests share, must still be usable afterwards.
TEST_F(KELAfrPrefItemScriptsTest, AValidationStoppedAtItsLimitsRefusesTheValueAndTheNextChangeStillRuns) {
  // Takes 25 and then 30. Both are multiples of 5, so `roundOrRefuse` returns them unchanged, and
  // the different second number cannot be mistaken for one stored in the first pass.
  int next = 25;
  for (const char *setting : {"Looping", "Greedy"}) {
    // A new page replaces the one from `SetUp`, so the second setting does not meet items or
    // controls left by the first.
    page = MakePage("Scripts", "ScriptRepo", "ScriptTest");
    KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, setting);
    KELSmartPtr<KELAfrPrefItem> margin = AddItem(*page, "Margin");
    page->SetExpandFlag(true);
    testing::internal::CaptureStdout();
    Enter(*item, 50);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Shown(*item), KELUnicodeString("10")) << setting << ": the old value stays shown, not an empty one";
    EXPECT_EQ(Stored(setting), std::nullopt) << setting << ": nothing is written";
    EXPECT_EQ(item->GetRefusal(), KELUnicodeString("The value \"50\" could not be checked and was not kept."))
        << setting;
    // The report on standard output has to name the setting, so that a reader can tell which
    // item's script was stopped.
    EXPECT_NE(printed.find(setting), std::string::npos) << printed;

    // Margin sits on the same page and has a validation of its own, so a stored value here means
    // that a script ran to its end after the aborted one.
    Enter(*margin, next);
    EXPECT_EQ(Stored("Margin"), next) << "after " << setting << " the next script runs";
    next += 5;
  }
}

TEST_F(KELAfrPrefItemScriptsTest, TheReasonOfARefusedPasswordNeverRepeatsIt) {
  KELSmartPtr<KELAfrPrefItem> secret = AddItem(*page, "Secret", "Password");
  page->SetExpandFlag(true);
  ASSERT_TRUE(secret->GetControl());
  KELCAfrFormItemField *field = ValueField(*secret);
  ASSERT_TRUE(field);
  // The password is boxed as a string and not through `Enter`, which takes an int. The remaining
  // steps are the same: the field takes the value, then the item is told.
  auto typed = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELUnicodeString(KELUnicodeString("Pa55-w0rd")));
  ASSERT_EQ(field->SetValue(typed.Get()), S_OK);
  // Capturing begins before the item hears of the change, so whatever the refusal prints is
  // searched for the password too.
  testing::internal::CaptureStdout();
  secret->OnValueChanged(field->GetValue(), "ValueChanged");
  std::string printed = testing::internal::GetCapturedStdout();
  // The stars stand in for the entered text in the message, where other items quote the value
  // itself.
  EXPECT_EQ(secret->GetRefusal(), KELUnicodeString("The value \"****\" was not accepted."));
  EXPECT_EQ(printed.find("Pa55-w0rd"), std::string::npos) << printed;
  EXPECT_EQ(Stored("Secret"), std::nullopt);
}

TEST_F(KELAfrPrefItemScriptsTest, AChangeTheControlIgnoresIsNeitherValidatedNorTold) {
  // `Looping` is chosen because its validation cannot go unnoticed: had it run, it would have been
  // stopped at the time limit and left a refusal.
  KELSmartPtr<KELAfrPrefItem> style = AddItem(*page, "Looping", "Radio");
  page->SetExpandFlag(true);
  ASSERT_TRUE(style->GetControl());
  std::vector<std::string> &heard = Listen(*style);
  style->OnValueChanged(Int(0).Get(), "Looping0"); // an option unchecked
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(style->GetRefusal().IsEmpty()) << "the looping validation was not run";
  EXPECT_FALSE(style->IsValidating());
}

TEST_F(KELAfrPrefItemScriptsTest, AMissingValidationFunctionIsReportedAndRefusesTheValue) {
  KELSmartPtr<KELAfrPrefItem> width = AddItem(*page, "Width");
  page->SetExpandFlag(true);
  testing::internal::CaptureStdout();
  // An empty answer is also what a script returns to refuse a value, so a missing function has the
  // same effect as a refusal.
  EXPECT_TRUE(width->CallScriptFunction({"1"}, "OnUpdateValidation").IsEmpty());
  // The whole output is compared, including the uneven blanks around the quoted keys, so any
  // change of wording or spacing in the message shows up here.
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "Function name with key: \" Width.OnUpdateValidation \" OR Library name with key: \"Width.LibName \"not found "
      "in resource File: 'ScriptTest'\n");
}

TEST_F(KELAfrPrefItemScriptsTest, RuntimeValuesComeFromTheInitFunctionOfTheControlType) {
  struct Case {
    const char *setting;
    const char *type;
    KELListValKELUnicodeString expected;
  };
  const Case cases[] = {
      {"Style", "Spinner", {"7"}},     // Style.Init
      {"Style", "Combo", {"a", "b"}},  // Style.InitCombo
      {"Height", "Spinner", {"kept"}}, // a function that yields nothing
      {"Width", "Spinner", {"kept"}},  // no function named
  };
  for (const Case &c : cases) {
    KELSmartPtr<KELAfrPrefItem> item = AddItem(*page, c.setting, c.type);
    // The list starts with a value of its own. Finding `kept` afterwards shows that it was left
    // untouched, which an empty starting list could not tell from a cleared one.
    KELListValKELUnicodeString values{"kept"};
    item->GetRuntimeValues(values);
    EXPECT_EQ(values, c.expected) << c.setting << " " << c.type;
  }
}
} // namespace

// A script that fails is told in the user's language, naming the item and the
// library's line: beside the field when it checked a value, on standard error
// (the window's message bar) when it computed one. The engine's own text goes
// to the sink a host gives, so that standard output stays clean.
TEST_F(KELAfrPrefItemScriptsTest, AFailedScriptIsToldInTheUsersLanguageAndTheEngineTextGoesToTheSink) {
  struct Case {
    const char *language, *title, *refusal, *computed;
  };
  // The texts are UTF-8 written as hexadecimal escapes. Such an escape takes in every hexadecimal
  // digit that follows, so a literal is closed and reopened where the next character is a digit or
  // a letter from a to f: "\x89" is kept apart from "chelle", whose c would otherwise be read as
  // part of the number.
  const Case cases[] = {
      {"French",
       "\xC3\x89"
       "chelle",
       "Le script qui v\xC3\xA9rifie \xC2\xAB \xC3\x89"
       "chelle \xC2\xBB a \xC3\xA9"
       "chou\xC3\xA9 \xC3\xA0 la ligne 16 de "
       "ItemScripts : la valeur \xC2\xAB 50 \xC2\xBB n'a pas \xC3\xA9t\xC3\xA9 conserv\xC3\xA9"
       "e.",
       "La valeur de \xC2\xAB \xC3\x89"
       "chelle \xC2\xBB n'a pas pu \xC3\xAAtre calcul\xC3\xA9"
       "e : son script a "
       "\xC3\xA9"
       "chou\xC3\xA9 \xC3\xA0 la ligne 16 de ItemScripts.\n"},
      {"German",
       "Ma\xC3\x9F"
       "stab",
       "Das Skript, das \xE2\x80\x9EMa\xC3\x9F"
       "stab\xE2\x80\x9C pr\xC3\xBC"
       "ft, ist in Zeile 16 von ItemScripts "
       "fehlgeschlagen: der Wert \xE2\x80\x9E"
       "50\xE2\x80\x9C wurde nicht \xC3\xBC"
       "bernommen.",
       "Der Wert von \xE2\x80\x9EMa\xC3\x9F"
       "stab\xE2\x80\x9C konnte nicht berechnet werden: sein Skript ist in "
       "Zeile 16 von ItemScripts fehlgeschlagen.\n"},
  };
  std::vector<std::string> told;
  // The sink keeps a reference to `told`, so it has to be removed before this function returns;
  // that happens after the loop.
  KELCAfrMePreferencesECMASUniverse::SetMessageSink([&told](const KELString &line) { told.push_back(line.Str()); });
  const std::string sample =
      (std::filesystem::path(Fixtures()) / "../../../../sample/application/resources/msgcatalog").lexically_normal();
  for (const Case &c : cases) {
    KELTempDir translated;
    // Supplies just the item's title in the tested language; the sentences around it come from the
    // other catalog folders.
    translated.Write(std::string(c.language) + "/ScriptTest.KELNls",
                     std::string("Broken.Title = \"") + c.title + "\";\n");
    // The catalogs are configured before the page is made, so that title and messages are looked
    // up in this language. The translated folder stands first in the list.
    KELCatalogPath::Configure(KELString(translated.Path().string() + ";" + Fixtures() + "/msgcatalog;" + sample),
                              c.language);
    page = MakePage("Scripts", "ScriptRepo", "ScriptTest");
    KELSmartPtr<KELAfrPrefItem> broken = AddItem(*page, "Broken");
    // Gives the reference `InputValue:Width` below an item to find.
    AddItem(*page, "Width");
    page->SetExpandFlag(true);
    // Drops the lines of the previous language, so that `front` is the first line of this one.
    told.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Enter(*broken, 50);
    std::string refusalOnStderr = testing::internal::GetCapturedStderr();
    // Standard error is captured in two parts to tell the failures apart: the first part covers
    // the checked value, the second the computed one. The capture of standard output spans both.
    testing::internal::CaptureStderr();
    broken->SetControlValue("InputValue:Width");
    std::string computedOnStderr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.language;

    EXPECT_EQ(broken->GetRefusal().ConvertToUTF8(), c.refusal) << c.language;
    EXPECT_EQ(Shown(*broken), KELUnicodeString("10")) << c.language << ": the old value stays shown";
    EXPECT_EQ(Stored("Broken"), std::nullopt) << c.language;
    EXPECT_EQ(refusalOnStderr, "") << c.language << ": the refusal is told beside the field only";
    EXPECT_EQ(computedOnStderr, c.computed) << c.language;
    ASSERT_FALSE(told.empty()) << c.language;
    // `rfind` with position 0 matches at the start only, so this tests for a prefix. The engine's
    // own wording after it is left open.
    EXPECT_EQ(told.front().rfind("Script error in library 'ItemScripts', function 'failing', line 16: ", 0), 0u)
        << told.front();
  }
  KELCAfrMePreferencesECMASUniverse::SetMessageSink({});
  // The catalog setting is global, so the English fixture catalogs are put back for the tests that
  // follow.
  KELCatalogPath::Configure(KELString(Fixtures() + "/msgcatalog"), "English");
}
