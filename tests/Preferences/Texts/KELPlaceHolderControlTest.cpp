//===- KELPlaceHolderControlTest.cpp - Controls of items without a setting ===//
#include "KELTextsTestInstallation.h"

#include "KELBoxingOfKELVidRGBA.h"
#include "KELBoxingOfdouble.h"
#include "KELCAfrPlaceHolderControl.h"

#include <cmath>

namespace {
// The data type followed by the setting name "Tool", which BuildPlaceHolder passes in each call.
// Both parts have to change together with this constant.
constexpr const char *kItem = "PlaceHolderControlTool";

// A missing field, a field without a value and a value of another boxed type all end in {1, 2, 3,
// 4}. No check in these tests expects that colour, so each of the three cases shows up as a failed
// comparison instead of a crash.
KELVidRGBA ColourOf(const KELCAfrFormItemField *field) {
  auto *boxed = field ? dynamic_cast<KELBoxingOfKELVidRGBA *>(field->GetValue()) : nullptr;
  return boxed ? boxed->GetValue() : KELVidRGBA{1, 2, 3, 4};
}

// NAN compares unequal to every number, itself included, so a missing field or a value that is not
// a boxed double can't satisfy an EXPECT_EQ.
double DoubleOf(const KELCAfrFormItemField *field) {
  auto *boxed = field ? dynamic_cast<KELBoxingOfdouble *>(field->GetValue()) : nullptr;
  return boxed ? boxed->GetValue() : NAN;
}

// The setting name is fixed to "Tool", so building twice in one installation gives two form items
// of the same name. Tests that do so clear the form in between.
KELSmartPtr<KELCAfrPreferenceControl> BuildPlaceHolder(KELTextsTestInstallation &installation,
                                                       const char *representation, const char *moreInfo = "") {
  return installation.Build("PlaceHolderControl", "Tool", "", representation, moreInfo);
}
} // namespace

TEST(KELCAfrPlaceHolderControl, EachRepresentationBuildsItsFieldFromTheCatalog) {
  struct Case {
    const char *representation;
    const char *messages;
    const char *resources;
    KELListValKELString fields;
    const char *valueField;
    const char *tweaker;
    // What the field itself holds, which can differ from the value text below. A line type of "3"
    // is held as 2, because the field counts from zero and the text from one, and a combo shows
    // the title "B" where its text is the index "1".
    const char *shown;
    const char *valueText;
  };
  // Several rows pin down how a default is fitted to its range. A slider default of 40 with a
  // maximum of 10 ends at 10, and a spinner default of 0 with the minimum "1,5" ends at 1.5, which
  // also shows that a decimal comma is read. With MinFlag "0" the minimum of 5 does not hold and
  // the default 2 stays. A minimum of 5 above a maximum of 2 ends at 1. An image combo finds its
  // default by the store value: "7" belongs to the second image, so the field holds 1.
  const Case cases[] = {
      {"Undef", "Tool.Default = \"x\";\n", "", {}, "", "", "<no field>", ""},
      {"Nonsense", "", "", {}, "", "", "<no field>", ""},
      {"TextEdt", "", "", {"Tool", "String_Tool"}, "String_Tool", "", "", ""},
      {"TextEditor", "Tool.Default = \"hello\";\n", "", {"Tool", "String_Tool"}, "String_Tool", "", "hello", "hello"},
      {"FileChooser",
       "",
       "",
       {"Tool", "FileChooser_Tool"},
       "FileChooser_Tool",
       "KELAfrCtlTweakerFileSelect",
       "Tool",
       "Tool"},
      {"Label", "Tool.Default = \"Read me\";\n", "", {"Tool"}, "Tool", "", "Read me", "Read me"},
      {"PushButton", "", "", {"PushButton_Tool"}, "PushButton_Tool", "KELAfrCtlTweakerPushButton", "0", "0"},
      {"EditorWithPushButton",
       "Tool.Default = \"x\";\n",
       "",
       {"Tool", "EditorWithPushButton_Tool"},
       "EditorWithPushButton_Tool",
       "KELAfrCtlTweakerEditorWithPushButton",
       "",
       ""},
      {"ImageViewer",
       "",
       "Tool.Default = \"logo.png\";\n",
       {"ImageViewer_Tool"},
       "ImageViewer_Tool",
       "KELAfrCtlTweakerImageViewer",
       "logo.png",
       "logo.png"},
      {"DialogToolsOptionPage",
       "",
       "",
       {"ToolsOptionPage_Tool"},
       "ToolsOptionPage_Tool",
       "KELAfrCtlTweakerToolsOptionPage",
       "",
       ""},
      {"Bool", "Tool.Default = \"1\";\n", "", {"Boolean_Tool", "Tool"}, "Boolean_Tool", "", "1", "1"},
      {"Bool", "Tool.Default = \"5\";\n", "", {"Boolean_Tool", "Tool"}, "Boolean_Tool", "", "0", "0"},
      {"LineType",
       "Tool.Default = \"3\";\n",
       "Tool.LineType = \"8\";\n",
       {"Tool", "LineType_Tool"},
       "LineType_Tool",
       "KELAfrCtlTweakerLineType8",
       "2",
       "3"},
      {"LineType",
       "Tool.Default = \"none\";\n",
       "",
       {"Tool", "LineType_Tool"},
       "LineType_Tool",
       "KELAfrCtlTweakerLineType",
       "0",
       "1"},
      {"Slider",
       "Tool.Min = \"0\";\nTool.Max = \"10\";\nTool.Default = \"4\";\n",
       "",
       {"Tool", "SliderTool"},
       "SliderTool",
       "KELAfrCtlTweakerSlider",
       "4",
       "4"},
      {"Slider",
       "Tool.Max = \"10\";\nTool.Default = \"40\";\n",
       "",
       {"Tool", "SliderTool"},
       "SliderTool",
       "KELAfrCtlTweakerSlider",
       "10",
       "10"},
      {"Spinner",
       "",
       "Tool.Min = \"5\";\nTool.Max = \"2\";\n",
       {"Tool", "SpinnerTool"},
       "SpinnerTool",
       "KELAfrCtlTweakerDoubleSpinBox",
       "1",
       "1"},
      {"Spinner",
       "",
       "Tool.Min = \"1,5\";\nTool.Default = \"0\";\n",
       {"Tool", "SpinnerTool"},
       "SpinnerTool",
       "KELAfrCtlTweakerDoubleSpinBox",
       "1.5",
       "1.5"},
      {"Spinner",
       "",
       "Tool.Min = \"5\";\nTool.MinFlag = \"0\";\nTool.Default = \"2\";\n",
       {"Tool", "SpinnerTool"},
       "SpinnerTool",
       "KELAfrCtlTweakerDoubleSpinBox",
       "2",
       "2"},
      {"Combo",
       "Tool0.Title = \"A\";\nTool1.Title = \"B\";\nTool.Default = \"1\";\n",
       "",
       {"Tool", "ComboTool"},
       "ComboTool",
       "",
       "B",
       "1"},
      {"Combo",
       "Tool0.Title = \"A\";\nTool1.Title = \"B\";\nTool.Default = \"4\";\n",
       "",
       {"Tool", "ComboTool"},
       "ComboTool",
       "",
       "A",
       "0"},
      {"Combo", "", "", {"Label"}, "", "", "<no field>", ""},
      {"ImageCombo",
       "",
       "Tool0.ImagePath = \"a.png\";\nTool1.ImagePath = \"b.png\";\nTool1.ImageStoreValue = \"7\";\n"
       "Tool.Default = \"7\";\n",
       {"Tool", "ImageCombo_Tool"},
       "ImageCombo_Tool",
       "KELAfrCtlTweakerImageCombo",
       "1",
       "7"},
      {"ImageCombo", "", "", {"Label"}, "", "", "<no field>", ""},
  };
  for (const Case &c : cases) {
    KELTextsTestInstallation installation(c.messages, c.resources);
    auto control = BuildPlaceHolder(installation, c.representation);
    ASSERT_TRUE(control) << c.representation;
    EXPECT_EQ(control->GetFormItemName(), kItem);
    ASSERT_TRUE(installation.FormItem(kItem));
    // The order of the names counts as well. Most representations put the field named like the
    // setting first, while the check box puts "Boolean_Tool" before it.
    EXPECT_EQ(installation.FormItem(kItem)->GetFieldNames(), c.fields) << c.representation << " " << c.messages;
    EXPECT_EQ(control->GetValueFieldName(), c.valueField) << c.representation;
    KELCAfrFormItemField *field = installation.Field(kItem, c.valueField);
    EXPECT_EQ(TextOf(field), c.shown) << c.representation << " " << c.messages << c.resources;
    // Representations without a value field have no tweaker to compare. For them the check above
    // has already asked for "<no field>", so a field that is missing by mistake in another row is
    // caught there.
    if (field)
      EXPECT_EQ(field->GetTweakerClass(), c.tweaker) << c.representation;
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.valueText)) << c.representation << " " << c.messages;
  }
}

TEST(KELCAfrPlaceHolderControl, AColourNeedsThreeNumbersFollowedByBlanks) {
  struct Case {
    const char *messages;
    KELVidRGBA colour;
  };
  // A number counts only when a blank follows it. In "10 20 30" the third number ends the text, so
  // the whole default is dropped for the grey {100, 100, 100, 255}. In "10 20 30 40 " the trailing
  // blank makes the fourth number count too, and the alpha becomes 40.
  const Case cases[] = {
      {"Tool.Default = \"10 20 30\";\n", {100, 100, 100, 255}},
      {"Tool.Default = \"10 20 30 255\";\n", {10, 20, 30, 255}},
      {"Tool.Default = \"10 20 30 40 \";\n", {10, 20, 30, 40}},
      {"", {0, 0, 0, 255}},
  };
  for (const Case &c : cases) {
    KELTextsTestInstallation installation(c.messages);
    auto control = BuildPlaceHolder(installation, "ColorCombo");
    KELCAfrFormItemField *field = installation.Field(kItem, "ColorPicker_Tool");
    ASSERT_TRUE(field);
    EXPECT_EQ(ColourOf(field), c.colour) << c.messages;
    EXPECT_EQ(field->GetTweakerClass(), "KELAfrTweakerColorValidation");
  }
  KELTextsTestInstallation installation("Tool.Default = \"1 2 3 4\";\n");
  auto control = BuildPlaceHolder(installation, "ColorCombo");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1 2 3 4"));
  // Setting a text follows another rule than reading a default. The third number has no blank
  // behind it here either, but only that channel falls to 0 and the alpha to 255, while 10 and 20
  // are kept.
  control->SetValueText("10 20 30");
  EXPECT_EQ(ColourOf(installation.Field(kItem, "ColorPicker_Tool")), (KELVidRGBA{10, 20, 0, 255}));
  // The temporary pointer lives until the end of the full statement, so the raw pointer from Get()
  // stays valid during the call. The new value text lists the four channels with blanks between
  // them.
  Change(*control, KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELVidRGBA(KELVidRGBA{5, 6, 7, 8})).Get());
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("5 6 7 8"));
}

TEST(KELCAfrPlaceHolderControl, ABlackColourTakesItsNoColourStateFromTheUnsetRepository) {
  KELTextsTestInstallation installation("Tool.Default = \"0 0 0 255\";\n");
  auto unset = KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("UnsetColorButtonSetting"));
  // The flag has to be written before the control is built, because the test reads the no colour
  // state straight after the build, with no refresh in between.
  unsigned int flag = 1;
  ASSERT_EQ(unset->WriteSetting("TxtTest_Tool", &flag), S_OK);
  BuildPlaceHolder(installation, "ColorCombo");
  EXPECT_TRUE(installation.Field(kItem, "ColorPicker_Tool")->GetNoColorState());

  // The same flag is set for a colour that differs from black by 1 in the blue channel. Only the
  // colour separates the two halves, so the flag alone must not be enough for the no colour state.
  KELTextsTestInstallation grey("Tool.Default = \"0 0 1 255\";\n");
  auto greyUnset =
      KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("UnsetColorButtonSetting"));
  greyUnset->WriteSetting("TxtTest_Tool", &flag);
  BuildPlaceHolder(grey, "ColorCombo");
  EXPECT_FALSE(grey.Field(kItem, "ColorPicker_Tool")->GetNoColorState());
}

TEST(KELCAfrPlaceHolderControl, AChangeOnlyUpdatesTheValueText) {
  struct Case {
    const char *representation;
    const char *messages;
    KELSmartPtr<KELBaseUnknown> value;
    const char *event;
    const char *text;
  };
  auto boxDouble = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfdouble(2.5));
  // The titles leave out index 1, so position and index differ. The combo has "A" at position 0
  // and "C" at position 1, and selecting position 1 must answer "2", the index of Tool2. MaxIndex
  // is 2, which takes in the entry behind the gap.
  const char *titles = "Tool0.Title = \"A\";\nTool2.Title = \"C\";\nTool.MaxIndex = \"2\";\n";
  // A combo change may carry the position or the title, and both lead to "2". A radio change
  // carries 1 for selected, and the option's index comes from the end of the event name,
  // "Radio_Tool2".
  const Case cases[] = {
      {"Combo", titles, BoxInt(1), "ValueChanged", "2"},
      {"Combo", titles, BoxText("C"), "ValueChanged", "2"},
      {"Bool", "", BoxInt(1), "ValueChanged", "1"},
      {"Slider", "", BoxInt(6), "ValueChanged", "6"},
      {"Spinner", "", boxDouble, "ValueChanged", "2.5"},
      {"TextEdt", "", BoxText("typed"), "ValueChanged", "typed"},
      {"Label", "", BoxText("label"), "ValueChanged", "label"},
      {"Radio", titles, BoxInt(1), "Radio_Tool2", "2"},
  };
  for (const Case &c : cases) {
    KELTextsTestInstallation installation(c.messages);
    auto control = BuildPlaceHolder(installation, c.representation);
    KELUnicodeString before = control->GetValueText();
    KELUnicodeString status;
    // The same change is sent twice. With "OnlyUnboxNew" the new text comes back in the status
    // while the control keeps its old text, and without it the control takes the text over. The
    // order matters, as a real change first would hide an update made by the question.
    Change(*control, c.value.Get(), c.event, "OnlyUnboxNew", &status);
    EXPECT_EQ(status, KELUnicodeString(c.text)) << c.representation;
    EXPECT_EQ(control->GetValueText(), before) << c.representation;
    EXPECT_EQ(Change(*control, c.value.Get(), c.event), S_OK);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.text)) << c.representation;
    // Placeholders have no setting behind them, so neither a text nor a number may turn up in the
    // repository. The -1 handed to Stored must come back as it is.
    EXPECT_EQ(installation.StoredText("Tool"), "<none>") << c.representation;
    EXPECT_EQ(installation.Stored("Tool", -1), -1) << c.representation;
  }
}

TEST(KELCAfrPlaceHolderControl, ButtonsKeepTheirTextAlsoWhenOnlyAskedAndDeselectionsAreIgnored) {
  KELTextsTestInstallation installation("Tool0.Title = \"A\";\nTool1.Title = \"B\";\n");
  auto button = BuildPlaceHolder(installation, "PushButton");
  KELUnicodeString status;
  // A push button is the exception to the rule tested above: its value text becomes "1" even
  // though the change only asks for the text.
  Change(*button, BoxText("1").Get(), "ValueChanged", "OnlyUnboxNew", &status);
  EXPECT_EQ(status, KELUnicodeString("1"));
  EXPECT_EQ(button->GetValueText(), KELUnicodeString("1"));

  KELTextsTestInstallation radios("Tool0.Title = \"A\";\nTool1.Title = \"B\";\n");
  auto radio = BuildPlaceHolder(radios, "Radio");
  EXPECT_EQ(radio->GetValueText(), KELUnicodeString("0"));
  // A boxed 0 reports that an option lost its selection. The status answers "Ignore", and the real
  // change after it leaves the text at "0". Only the event of the newly selected option, with a
  // boxed 1, moves the text to "1".
  Change(*radio, BoxInt(0).Get(), "Radio_Tool0", "OnlyUnboxNew", &status);
  EXPECT_EQ(status, KELUnicodeString("Ignore"));
  Change(*radio, BoxInt(0).Get(), "Radio_Tool0");
  EXPECT_EQ(radio->GetValueText(), KELUnicodeString("0"));
  Change(*radio, BoxInt(1).Get(), "Radio_Tool1");
  EXPECT_EQ(radio->GetValueText(), KELUnicodeString("1"));
}

TEST(KELCAfrPlaceHolderControl, SetValueTextShowsTheTextByRepresentation) {
  KELTextsTestInstallation installation("", "Tool0.ImagePath = \"a\";\nTool1.ImagePath = \"b\";\n"
                                            "Tool2.ImagePath = \"c\";\nTool.LineType = \"8\";\n");
  auto spinner = BuildPlaceHolder(installation, "Spinner");
  spinner->SetValueText("2.5");
  EXPECT_EQ(DoubleOf(installation.Field(kItem, "SpinnerTool")), 2.5);

  // The next control uses the same form item name, so the form is emptied first and the field
  // lookup below can't find the item of the control before.
  installation.form->ClearContent();
  auto images = BuildPlaceHolder(installation, "ImageCombo");
  images->SetValueText("2");
  EXPECT_EQ(IntOf(installation.Field(kItem, "ImageCombo_Tool")), 2);
  // This text selects index 1 and not the 2 set just before, so it does not simply keep the
  // earlier selection. The "9" below names none of the three images and must end at 1 as well.
  images->SetValueText("##*##");
  EXPECT_EQ(IntOf(installation.Field(kItem, "ImageCombo_Tool")), 1);
  EXPECT_EQ(images->GetValueText(), KELUnicodeString("1"));
  images->SetValueText("9");
  EXPECT_EQ(images->GetValueText(), KELUnicodeString("1"));

  installation.form->ClearContent();
  auto lineType = BuildPlaceHolder(installation, "LineType");
  // The text counts from one and the field from zero, so "8" is held as 7.
  lineType->SetValueText("8");
  EXPECT_EQ(IntOf(installation.Field(kItem, "LineType_Tool")), 7);
  lineType->SetValueText("9"); // the newer repository kind shows values out of range as 1
  EXPECT_EQ(IntOf(installation.Field(kItem, "LineType_Tool")), 0);
  EXPECT_EQ(lineType->GetValueText(), KELUnicodeString("1"));
}

TEST(KELCAfrPlaceHolderControl, AnApprovedCustomTweakerGetsItsClassAndAnUnapprovedOneOnlyTheNotice) {
  const char *approved = "Approved = \"KELMyTweaker;KELOtherTweaker\";\n";
  const char *notice = "**** Please get this tweaker approved from ergonomic team (QZT) **** ";
  struct Case {
    const char *tweaker;
    const char *approvalList;
    bool approved;
  };
  // The approval list separates names with semicolons and is compared by whole names. "KELMy" is
  // the beginning of an approved name and would pass a plain substring search.
  const Case cases[] = {
      {"KELMyTweaker", approved, true},    {"KELOtherTweaker", approved, true},
      {"KELEvilTweaker", approved, false}, {"KELMy", approved, false}, // a part of an approved name is not approved
      {"KELMyTweaker", "", false},
  };
  for (const Case &c : cases) {
    std::string resources = std::string("Tool.Tweaker = \"") + c.tweaker + "\";\n";
    KELTextsTestInstallation installation("", resources, true, c.approvalList);
    auto control = BuildPlaceHolder(installation, "CustomControl");
    // This representation spreads over two form items. The control itself lives in "TewakerItem",
    // while the notice, when there is one, is a field of the usual placeholder item.
    EXPECT_EQ(control->GetFormItemName(), "TewakerItem");
    KELCAfrFormItemField *noticeField = installation.Field(kItem, "TweakerTool");
    // Both sides are booleans, so one line checks both directions: an approved tweaker has no
    // notice and an unapproved one must have it.
    EXPECT_EQ(noticeField == nullptr, c.approved) << c.tweaker << " " << c.approvalList;
    if (noticeField)
      EXPECT_EQ(TextOf(noticeField), notice);
    KELCAfrFormItemField *field = installation.Field("TewakerItem", "String_Tool");
    ASSERT_TRUE(field) << c.tweaker;
    EXPECT_EQ(field->GetValueTypeName(), "int");
    // The value field exists in both cases. Without approval it is left without a tweaker class,
    // so the requested name never reaches the form.
    EXPECT_EQ(field->GetTweakerClass(), c.approved ? c.tweaker : "") << c.tweaker << " " << c.approvalList;
    EXPECT_EQ(control->GetValueFieldName(), "String_Tool");
  }

  // A tweaker entry that can't be found is told apart from one that is not approved. No notice
  // appears, and the value field carries the message about the missing entry.
  KELTextsTestInstallation missing("", "", true, approved);
  BuildPlaceHolder(missing, "CustomControl");
  EXPECT_EQ(missing.Field(kItem, "TweakerTool"), nullptr);
  EXPECT_EQ(TextOf(missing.Field("TewakerItem", "String_Tool")), "Entry not found in Resource file");
}

TEST(KELCAfrPlaceHolderControl, RuntimeValuesComeFromTheItemsScripts) {
  // Locals are destroyed in reverse order, so the directory outlives the variable that points to
  // it and the installation that uses its scripts.
  KELTempDir root;
  root.Write("resources/scripts/TxtLib.js", "function tools() { return ['Hammer', 'Saw']; }\n"
                                            "function tool() { return 'Saw'; }\n"
                                            "function size() { return '12'; }\n");
  KELTextsScopedVariable installationRoot("KELInstallationRoot", root.Path().c_str());
  // InitCombo names the function that lists the options, Init the one that gives the current
  // value, and LibName the script file without its extension. "TxtLib" therefore leads to
  // resources/scripts/TxtLib.js.
  const char *resources = "Tool.InitCombo = \"tools\";\nTool.Init = \"tool\";\nTool.LibName = \"TxtLib\";\n"
                          "Size.Init = \"size\";\nSize.LibName = \"TxtLib\";\n";
  KELTextsTestInstallation installation("Tool0.Title = \"ignored\";\n", resources);
  // The options of the script replace the title from the messages. tool() returns "Saw", the
  // second entry of tools(), so the value text is "1".
  auto combo = BuildPlaceHolder(installation, "Combo", "RuntimeValues");
  EXPECT_EQ(combo->GetValueTexts(), (KELListValKELUnicodeString{"Hammer", "Saw"}));
  EXPECT_EQ(TextOf(installation.Field(kItem, "ComboTool")), "Saw");
  EXPECT_EQ(combo->GetValueText(), KELUnicodeString("1"));
  // Moves the selection away from the script's answer, so that the "1" after loading proves that
  // the value was fetched again.
  combo->SetValueText("0");
  combo->LoadFromSetting();
  EXPECT_EQ(combo->GetValueText(), KELUnicodeString("1"));

  auto slider = installation.Build("PlaceHolderControl", "Size", "", "Slider", "RuntimeValues");
  EXPECT_EQ(slider->GetValueText(), KELUnicodeString("12"));
  slider->SetValueText("3");
  slider->RefreshFromSetting();
  EXPECT_EQ(slider->GetValueText(), KELUnicodeString("12"));

  auto plain = installation.Build("PlaceHolderControl", "Plain", "", "TextEdt", "RuntimeValues");
  plain->SetValueText("kept");
  plain->RefreshFromSetting(); // no script function: the marker comes back and nothing changes
  EXPECT_EQ(plain->GetValueText(), KELUnicodeString("kept"));
}

TEST(KELCAfrPlaceHolderControl, AMagnitudeFieldHoldsTheDefaultAndReportsChangesInTheStorageUnit) {
  KELTextsTestInstallation installation("", "Tool.Default = \"25\";\n");
  // The magnitude puts a parameter behind the field. The default 25 is a percentage and the
  // parameter holds the fraction 0.25, while the value text stays in the unit of the setting.
  auto control = BuildPlaceHolder(installation, "Spinner", "Magnitude=PERCENTAGE");
  EXPECT_EQ(control->GetValueFieldName(), "KNW_Tool");
  KELIKnwParm *parameter = control->GetParameter();
  ASSERT_TRUE(parameter);
  EXPECT_DOUBLE_EQ(parameter->GetValue(), 0.25);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("25"));

  // Changing the parameter alone does not tell the control. The Change calls below report it,
  // first as a question and then for real, and 0.4 comes back as "40".
  parameter->SetValue(0.4);
  KELUnicodeString status;
  Change(*control, parameter, "ValueChanged", "OnlyUnboxNew", &status);
  EXPECT_EQ(status, KELUnicodeString("40"));
  Change(*control, parameter);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("40"));
  EXPECT_EQ(installation.Stored("Tool", -1.0), -1.0);

  // The pointer fetched at the start is read again, so the new text must go into the existing
  // parameter and not into a new one: "10" becomes 0.1.
  control->SetValueText("10");
  EXPECT_DOUBLE_EQ(parameter->GetValue(), 0.1);
}
