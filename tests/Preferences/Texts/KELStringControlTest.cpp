//===- KELStringControlTest.cpp - Text, path and action controls ----------===//
#include "KELTextsTestInstallation.h"

#include "KELCAfrStringControl.h"

namespace {
// The control must have been built for the data type "string", as it is at each call here, because
// the result of the cast is dereferenced directly. The reference is valid only while the smart
// pointer keeps the control alive.
KELCAfrStringControl &AsString(const KELSmartPtr<KELCAfrPreferenceControl> &control) {
  return *dynamic_cast<KELCAfrStringControl *>(control.Get());
}

// Values and titles belong together by position: "A" is stored for Mode0, shown as "Alpha", and
// "B" for Mode1, shown as "Beta". The tests below use the index, the stored value and the title
// side by side.
constexpr const char *kAlphaBeta = "<string><enum><value>A</value><value>B</value></enum></string>";
constexpr const char *kTitles = "Mode0.Title = \"Alpha\";\nMode1.Title = \"Beta\";\n";
} // namespace

TEST(KELCAfrStringControl, EachRepresentationBuildsItsField) {
  using Kind = KELCAfrStringControl::Kind;
  struct Case {
    const char *representation;
    Kind kind;
    // The control may replace the representation it was asked for. "TextEditor" is reported as
    // "Text" after the build, while the other named ones stay as they are.
    const char *representationAfter;
    const char *field;
    const char *fieldRepresentation;
    const char *tweaker;
    KELMathPoint2Df fieldSize;
    // The label is 21 high where the field has a fixed height of 21, so that the two line up, and
    // 20 in the other rows.
    float labelHeight;
    const char *shown;
  };
  const Case cases[] = {
      {"", Kind::TextField, "Text", "String_Path", "", "", {300, 0}, 20, "stored"},
      {"TextEditor", Kind::TextField, "Text", "String_Path", "", "", {300, 0}, 20, "stored"},
      {"MultiLineEditor",
       Kind::MultiLineText,
       "MultiLineEditor",
       "String_Path",
       "",
       "KELAfrCtlTweakerTextEditor",
       {300, 50},
       20,
       "stored"},
      {"Password",
       Kind::Password,
       "Password",
       "String_Path",
       "",
       "KELAfrCtlTweakerPasswordText",
       {100, 21},
       21,
       "stored"},
      {"FileChooser",
       Kind::File,
       "FileChooser",
       "FileChooser_Path",
       "",
       "KELAfrCtlTweakerFileSelect",
       {100, 0},
       20,
       "stored"},
      {"FolderChooser",
       Kind::Folder,
       "FolderChooser",
       "FolderChooser_Path",
       "",
       "KELAfrCtlTweakerFolderSelect",
       {100, 0},
       20,
       "stored"},
      {"EditorWithPushButton",
       Kind::EditorWithButton,
       "EditorWithPushButton",
       "EditorWithPushButton_Path",
       "",
       "KELAfrCtlTweakerEditorWithPushButton",
       {100, 21},
       21,
       ""},
      {"PLMChooser",
       Kind::ObjectChooser,
       "PLMChooser",
       "PLMChooser_Path",
       "",
       "KELAfrCtlTweakerPLMChooser",
       {100, 21},
       21,
       ""},
      {"FontCombo",
       Kind::FontCombo,
       "FontCombo",
       "ListOfUnicodeStringPath",
       "fontFamily",
       "KELAfrTweakerStrokeFonts",
       {100, 0},
       20,
       "stored"},
  };
  for (const Case &c : cases) {
    KELTextsTestInstallation installation("Path.Default = \"default\";\n");
    // Stored before the build, since building reads the setting. A default exists as well, so a
    // field that shows "stored" proves that the setting goes before the default.
    installation.StoreText("Path", "stored");
    auto control = installation.Build("string", "Path", "<string/>", c.representation);
    ASSERT_TRUE(control) << c.representation;
    EXPECT_EQ(AsString(control).GetKind(), c.kind) << c.representation;
    EXPECT_EQ(control->GetFormItemName(), "StringControlPath");
    EXPECT_EQ(control->GetRepresentationType(), c.representationAfter) << c.representation;
    EXPECT_EQ(control->GetValueFieldName(), c.field) << c.representation;
    // The field named like the setting is the label and comes first, and the value field with its
    // prefixed name follows it.
    EXPECT_EQ(installation.FormItem("StringControlPath")->GetFieldNames(), (KELListValKELString{"Path", c.field}))
        << c.representation;
    KELCAfrFormItemField *field = installation.Field("StringControlPath", c.field);
    ASSERT_TRUE(field) << c.representation;
    EXPECT_EQ(field->GetValueTypeName(), "KELUnicodeString");
    EXPECT_EQ(field->GetRepresentation(), c.fieldRepresentation) << c.representation;
    EXPECT_EQ(field->GetTweakerClass(), c.tweaker) << c.representation;
    EXPECT_EQ(field->GetDimension(), c.fieldSize) << c.representation;
    EXPECT_EQ(installation.Field("StringControlPath", "Path")->GetLabelDimension(), KELMathPoint2Df(60, c.labelHeight))
        << c.representation;
    EXPECT_EQ(TextOf(field), c.shown) << c.representation;
  }
}

TEST(KELCAfrStringControl, APushButtonHasOneFieldAndTheValueZero) {
  KELTextsTestInstallation installation;
  // A text is stored so that the "0" expected below can't come from an unset setting: a push
  // button does not take its value from the repository.
  installation.StoreText("Run", "stored");
  auto control = installation.Build("string", "Run", "<string/>", "PushButton", "", 1);
  EXPECT_EQ(installation.FormItem("StringControlRun")->GetFieldNames(), (KELListValKELString{"PushButton_Run"}));
  EXPECT_EQ(installation.Field("StringControlRun", "PushButton_Run")->GetTweakerClass(), "KELAfrCtlTweakerPushButton");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("0"));
}

TEST(KELCAfrStringControl, TheMetadataChoosesTheKindOfAnyOtherRepresentation) {
  struct Case {
    const char *metadata;
    const char *representationAfter;
    const char *field;
  };
  // With a representation that decides nothing, the metadata does. Two enum values make a combo,
  // but two defaults for different platforms turn it into a text field, and a single enum value is
  // not enough for a combo. A size of "*" or 3 makes a text array while 2 is still one text, and
  // the attribute name is read in either case.
  const Case cases[] = {
      {kAlphaBeta, "Combo", "ListOfUnicodeStringMode"},
      {"<string><enum><value>A</value><value>B</value></enum><default><value>A</value></default>"
       "<defaultUnix><value>B</value></defaultUnix></string>",
       "TextEdt", "String_Mode"},
      {"<string><enum><value>A</value></enum></string>", "Text", "String_Mode"},
      {"<string size=\"*\"/>", "TEXTARR", ""},
      {"<string SIZE=\"3\"/>", "TEXTARR", ""},
      {"<string size=\"2\"/>", "Text", "String_Mode"},
  };
  for (const Case &c : cases) {
    KELTextsTestInstallation installation(kTitles);
    auto control = installation.Build("string", "Mode", c.metadata, "Undef");
    EXPECT_EQ(control->GetRepresentationType(), c.representationAfter) << c.metadata;
    EXPECT_EQ(control->GetValueFieldName(), c.field) << c.metadata;
  }
}

TEST(KELCAfrStringControl, ATextArrayShowsNothingAndIgnoresEveryValueOperation) {
  KELTextsTestInstallation installation;
  // The stored "a" acts as a witness: neither the "b" that is set nor the "c" that is sent as a
  // change may replace it.
  installation.StoreText("List", "a");
  auto control = installation.Build("string", "List", "<string size=\"*\"/>");
  EXPECT_TRUE(installation.FormItem("StringControlList")->GetFieldNames().IsEmpty());
  control->SetValueText("b");
  Change(*control, BoxText("c").Get());
  control->RefreshFromSetting();
  control->LoadFromSetting();
  EXPECT_TRUE(control->GetValueText().IsEmpty());
  EXPECT_EQ(installation.StoredText("List"), "a");
}

TEST(KELCAfrStringControl, TheDefaultComesFromTheMessageElseTheFirstMetadataDefault) {
  struct Case {
    const char *messages;
    const char *metadata;
    const char *shown;
  };
  // The message default wins over the metadata. Among several metadata defaults the position in
  // the document decides and not the element's name, so defaultWindows is used here because it
  // stands before default.
  const Case cases[] = {
      {"Path.Default = \"message\";\n", "<string><default><value>meta</value></default></string>", "message"},
      {"",
       "<string><defaultWindows><value>first</value></defaultWindows><default><value>second</value></default>"
       "</string>",
       "first"},
      {"", "<string/>", ""},
  };
  for (const Case &c : cases) {
    KELTextsTestInstallation installation(c.messages);
    auto control = installation.Build("string", "Path", c.metadata);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.shown)) << c.metadata;
  }
}

TEST(KELCAfrStringControl, AnEnvironmentReferenceIsShownExpandedAndKeptUnexpandedOnWrite) {
  KELTextsScopedVariable temp("KELTXT_TEMP", "/var/tmp");
  KELTextsTestInstallation installation("Path.Default = \"${KELTXT_TEMP}/work\";\n");
  auto control = installation.Build("string", "Path", "<string/>", "FolderChooser");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("/var/tmp/work"));
  EXPECT_EQ(TextOf(installation.Field("StringControlPath", "FolderChooser_Path")), "/var/tmp/work");

  // The field sends back the expanded text it was showing. As it equals the expansion of the
  // default, the reference is stored and not the folder of this machine, so the setting still
  // follows the variable later.
  EXPECT_EQ(Change(*control, BoxText("/var/tmp/work").Get()), S_OK);
  EXPECT_EQ(installation.StoredText("Path"), "${KELTXT_TEMP}/work");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("/var/tmp/work"));

  // This text does not match the expanded default, so it is stored literally and the reference is
  // gone from the setting.
  Change(*control, BoxText("/var/tmp/elsewhere").Get());
  EXPECT_EQ(installation.StoredText("Path"), "/var/tmp/elsewhere");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("/var/tmp/elsewhere"));

  // A stored reference is shown expanded as well.
  installation.StoreText("Path", "${KELTXT_TEMP}/again");
  // The text was stored behind the control's back, so the control shows it only after a refresh.
  control->RefreshFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("/var/tmp/again"));
}

TEST(KELCAfrStringControl, KeepEnvVariableShowsTheReferenceAsWritten) {
  KELTextsScopedVariable temp("KELTXT_TEMP", "/var/tmp");
  KELTextsTestInstallation installation("Path.Default = \"${KELTXT_TEMP}/work\";\n");
  // The word in the item's additional information turns expansion off for this one control, both
  // for the default and for texts set later.
  auto control = installation.Build("string", "Path", "<string/>", "", "KeepEnvVariable");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("${KELTXT_TEMP}/work"));
  control->SetValueText("${KELTXT_TEMP}/other");
  EXPECT_EQ(TextOf(installation.Field("StringControlPath", "String_Path")), "${KELTXT_TEMP}/other");

  // The environment variable has the same effect for controls that don't ask for it themselves. It
  // is set only now, so that the control above depends on its own flag alone.
  KELTextsScopedVariable keep("MePref_KeepEnvVariable", "1");
  auto kept =
      installation.Build("string", "Other", "<string><default><value>${KELTXT_TEMP}</value></default></string>");
  EXPECT_EQ(kept->GetValueText(), KELUnicodeString("${KELTXT_TEMP}"));
}

TEST(KELCAfrStringControl, AVariableWhoseValueRefersToItselfEndsTheExpansion) {
  KELTextsScopedVariable loop("KELTXT_LOOP", "${KELTXT_LOOP}/x");
  KELTextsTestInstallation installation("Path.Default = \"${KELTXT_LOOP}\";\n");
  auto control = installation.Build("string", "Path", "<string/>");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("${KELTXT_LOOP}/x"));
  // The reference is replaced once and the insertion is left alone: "a", then "${KELTXT_LOOP}/x",
  // then "b".
  control->SetValueText("a${KELTXT_LOOP}b");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("a${KELTXT_LOOP}/xb"));
}

TEST(KELCAfrStringControl, OnlyUnboxNewAnswersTheStoredTextAndWritesNothing) {
  KELTextsTestInstallation installation;
  installation.StoreText("Path", "old");
  auto control = installation.Build("string", "Path", "<string/>");
  KELUnicodeString status;
  // A question must leave the repository untouched, so "old" stays stored although the status
  // already answers "new".
  Change(*control, BoxText("new").Get(), "ValueChanged", "OnlyUnboxNew", &status);
  EXPECT_EQ(status, KELUnicodeString("new"));
  EXPECT_EQ(installation.StoredText("Path"), "old");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("new")); // text fields follow at once
  // A text field accepts only boxed texts. A boxed number is refused with an error and must not
  // reach the setting.
  EXPECT_EQ(Change(*control, BoxInt(3).Get()), E_INVALIDARG);
  EXPECT_EQ(installation.StoredText("Path"), "old");
}

TEST(KELCAfrStringControl, WithoutAPageAChangeWritesNothing) {
  KELTextsTestInstallation installation;
  // The arguments are filled in by hand because Build would supply a page. The system repository
  // is still given, so the control has a place to read from but no page to write through.
  KELCAfrPreferenceControl::Arguments arguments = installation.ArgumentsFor("Path", installation.Metadata("<string/>"));
  arguments.page = nullptr;
  arguments.systemRepository = installation.page.system.Get();
  auto control = KELCAfrPreferenceControl::CreateForDataType("string", arguments);
  // Creating the control does not build it, so the build has to be called before any change is
  // sent.
  control->BuildControl();
  Change(*control, BoxText("new").Get());
  EXPECT_EQ(installation.StoredText("Path"), "<none>");
}

TEST(KELCAfrStringControl, EnumValuesBetweenQuotesLoseThem) {
  KELTextsTestInstallation installation(kTitles);
  // Quotes are removed only as a pair around the value. "\"B" has none at its end, and the last
  // value is a single quote character that can't be both the opening and the closing one, so these
  // two stay as they are.
  auto control = installation.Build(
      "string", "Mode", "<string><enum><value>\"A B\"</value><value>\"B</value><value>\"</value></enum></string>");
  EXPECT_EQ(AsString(control).GetAllowedValues(), (KELListValKELUnicodeString{"A B", "\"B", "\""}));
}

TEST(KELCAfrStringControl, AComboStoresTheAllowedValueAndShowsItsTitle) {
  // Both kinds of repository must give the same results, so the whole sequence runs once for each.
  for (bool newKind : {true, false}) {
    KELTextsTestInstallation installation(kTitles, "", newKind);
    installation.StoreText("Mode", "A");
    auto control = installation.Build("string", "Mode", kAlphaBeta, "Combo");
    KELCAfrFormItemField *field = installation.Field("StringControlMode", "ListOfUnicodeStringMode");
    ASSERT_TRUE(field);
    EXPECT_EQ(TextOf(field), "Alpha");
    ASSERT_EQ(field->GetChoices().size(), 2u);
    // One selection has three forms: the setting stores the allowed value "A", the field shows the
    // title "Alpha", and the value text is the index "0".
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("0"));
    EXPECT_EQ(control->GetValueTexts(), (KELListValKELUnicodeString{"Alpha", "Beta"}));

    KELUnicodeString status;
    Change(*control, BoxInt(1).Get(), "ValueChanged", "OnlyUnboxNew", &status);
    EXPECT_EQ(status, KELUnicodeString("B"));
    EXPECT_EQ(installation.StoredText("Mode"), "A");

    Change(*control, BoxInt(1).Get());
    EXPECT_EQ(installation.StoredText("Mode"), "B");
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));
    // A negative index means that nothing is selected. It has no allowed value, so the stored "B"
    // must survive.
    Change(*control, BoxInt(-1).Get());
    EXPECT_EQ(installation.StoredText("Mode"), "B");

    control->SetValueText("0");
    EXPECT_EQ(TextOf(field), "Alpha");
    // Index 7 has no option, and the control must end on the first one instead of reporting an
    // index outside its list.
    control->SetValueText("7");
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("0"));

    // Written past the control, so the index and the title shown by the field may only follow
    // after the refresh.
    installation.StoreText("Mode", "B");
    control->RefreshFromSetting();
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));
    EXPECT_EQ(TextOf(field), "Beta");
  }
}

TEST(KELCAfrStringControl, AComboSelectsByItsDefaultAndShowsAResetValue) {
  struct Case {
    const char *messages;
    const char *metadata;
    const char *stored;
    const char *selected;
  };
  const Case cases[] = {
      {"Mode.Default = \"1\";\n", kAlphaBeta, nullptr, "1"}, // a message default is an option index
      {"", "<string><enum><value>A</value><value>B</value></enum><default><value>Beta</value></default></string>",
       nullptr, "1"},                                          // a metadata default is a title
      {"Mode.Default = \"9\";\n", kAlphaBeta, nullptr, "0"},   // selecting nothing selects the first
      {"", kAlphaBeta, "Beta", "1"},                           // a stored title selects too
      {"Mode.Default = \"1\";\n", kAlphaBeta, "unknown", "1"}, // any other text keeps the default
  };
  for (const Case &c : cases) {
    KELTextsTestInstallation installation(std::string(kTitles) + c.messages);
    // A null pointer marks the rows without a stored value, where the default alone selects.
    if (c.stored)
      installation.StoreText("Mode", c.stored);
    auto control = installation.Build("string", "Mode", c.metadata, "Combo");
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.selected)) << c.messages << c.metadata;
  }

  KELTextsTestInstallation installation(kTitles);
  auto control = installation.Build("string", "Mode", kAlphaBeta, "Combo");
  // Stored after the build, which found no setting. Loading alone must bring both the index and
  // the shown title to the second option.
  installation.StoreText("Mode", "B");
  control->LoadFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));
  EXPECT_EQ(TextOf(installation.Field("StringControlMode", "ListOfUnicodeStringMode")), "Beta");
}

TEST(KELCAfrStringControl, AComboWithoutTitlesShowsTheMismatchLabel) {
  KELTextsTestInstallation installation;
  // The metadata has two values but the messages hold no titles for them. The combo is then
  // replaced by a single label, and a change sent to it has no option to store.
  auto control = installation.Build("string", "Mode", kAlphaBeta, "Combo");
  EXPECT_EQ(installation.FormItem("StringControlMode")->GetFieldNames(), (KELListValKELString{"Label"}));
  EXPECT_EQ(TextOf(installation.Field("StringControlMode", "Label")),
            "****Name mismatch in XML and Resource File or Entries not found**** ");
  Change(*control, BoxInt(0).Get());
  EXPECT_EQ(installation.StoredText("Mode"), "<none>");
}

TEST(KELCAfrStringControl, ARadioClickWritesTheOptionsValueOnce) {
  KELTextsTestInstallation installation(kTitles);
  installation.StoreText("Mode", "B");
  auto control = installation.Build("string", "Mode", kAlphaBeta, "Radio");
  EXPECT_EQ(control->GetRepresentationType(), "Radio");
  // Each option has a form item and a field of its own, numbered by its index. The value 1 marks
  // the selected one, here the second, because "B" is stored.
  EXPECT_EQ(IntOf(installation.Field("RadioControl0", "Radio_Mode0")), 0);
  EXPECT_EQ(IntOf(installation.Field("RadioControl1", "Radio_Mode1")), 1);
  EXPECT_EQ(installation.Field("RadioControl1", "Radio_Mode1")->GetTweakerClass(), "KELAfrCtlTweakerRadioButton");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));

  KELUnicodeString status;
  // When only asked, a radio answers with the option's title, "Alpha", where a combo answers with
  // the allowed value. The real change below stores the value, "A".
  Change(*control, BoxInt(1).Get(), "Radio_Mode0", "OnlyUnboxNew", &status);
  EXPECT_EQ(status, KELUnicodeString("Alpha"));
  Change(*control, BoxInt(0).Get(), "Radio_Mode1", "OnlyUnboxNew", &status);
  EXPECT_EQ(status, KELUnicodeString("Ignore"));
  EXPECT_EQ(installation.StoredText("Mode"), "B");

  Change(*control, BoxInt(1).Get(), "Radio_Mode0");
  EXPECT_EQ(installation.StoredText("Mode"), "A");
  // A click sends two changes, the selection of one option and the deselection of another. This
  // marker would be overwritten if the second one wrote as well.
  installation.StoreText("Mode", "untouched");
  Change(*control, BoxInt(0).Get(), "Radio_Mode1"); // the deselection that comes with it
  EXPECT_EQ(installation.StoredText("Mode"), "untouched");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("0"));

  // The control's form item follows the selected option, so the name must be read after the text
  // is set and not kept from before.
  control->SetValueText("1");
  EXPECT_EQ(control->GetFormItemName(), "RadioControl1");
  EXPECT_EQ(IntOf(installation.Field("RadioControl1", "Radio_Mode1")), 1);
}

TEST(KELCAfrStringControl, ATextCheckBoxStoresTheNumber) {
  KELTextsTestInstallation installation;
  installation.StoreText("Flag", "1");
  auto control = installation.Build("string", "Flag", "<string/>", "Bool");
  EXPECT_EQ(IntOf(installation.Field("StringControlFlag", "Boolean_Flag")), 1);
  Change(*control, BoxInt(0).Get());
  EXPECT_EQ(installation.StoredText("Flag"), "0");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("0"));

  // "yes" is not a number, and the check box reports "-1" for it, which differs from both of its
  // regular states.
  auto unread = installation.Build("string", "Word", "<string><default><value>yes</value></default></string>", "Bool");
  EXPECT_EQ(unread->GetValueText(), KELUnicodeString("-1"));
}

TEST(KELCAfrStringControl, TheUnicodeFlagFollowsTheMetadataAndTextsCrossUnchanged) {
  struct Case {
    const char *metadata;
    int flag;
  };
  // The attribute name and the word "false" are both read in either case, and without the
  // attribute the flag is 1. Texts with letters outside ASCII must come through unchanged even
  // when the flag is 0.
  for (const Case &c : {Case{"<string/>", 1}, Case{"<string Unicode=\"false\"/>", 0},
                        Case{"<string unicode=\"FALSE\"/>", 0}, Case{"<string Unicode=\"true\"/>", 1}}) {
    KELTextsTestInstallation installation;
    installation.StoreText("Name", "Größe");
    auto control = installation.Build("string", "Name", c.metadata);
    EXPECT_EQ(AsString(control).GetUnicodeFlag(), c.flag) << c.metadata;
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("Größe")) << c.metadata;
    Change(*control, BoxText("Maß").Get());
    EXPECT_EQ(installation.StoredText("Name"), "Maß") << c.metadata;
  }
}

TEST(KELCAfrStringControl, APasswordIsStoredButNeverShownTracedOrDumped) {
  KELTextsTestInstallation installation("Secret.ShortHelp = \"Your password\";\n");
  installation.StoreText("Secret", "hunter2");
  // The capture starts before the build and ends after the last load, so output from building,
  // refreshing, changing and loading is all searched, for the stored password as well as for the
  // typed one.
  testing::internal::CaptureStdout();
  auto control = installation.Build("string", "Secret", "<string/>", "Password");
  control->RefreshFromSetting();
  Change(*control, BoxText("s3cr3t-value").Get());
  control->LoadFromSetting();
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.find("hunter2"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("s3cr3t-value"), std::string::npos) << printed;

  EXPECT_EQ(installation.StoredText("Secret"), "s3cr3t-value");
  EXPECT_EQ(TextOf(installation.Field("StringControlSecret", "String_Secret")), "s3cr3t-value");
  // The field holds the real text, but the value text is eight asterisks. The one-letter password
  // below gives the same eight.
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("********"));
  Change(*control, BoxText("a").Get());
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("********")); // the mask does not tell the length
  Change(*control, BoxText("").Get());
  EXPECT_TRUE(control->GetValueText().IsEmpty());

  // Other kinds give their text out.
  auto plain = installation.Build("string", "Open", "<string/>");
  Change(*plain, BoxText("visible").Get());
  EXPECT_EQ(plain->GetValueText(), KELUnicodeString("visible"));
}

TEST(KELCAfrStringControl, RuntimeValuesGiveTheComboItsOptionsAndASingleOneIsWrittenAtOnce) {
  KELTempDir root;
  root.Write("resources/scripts/TxtStrLib.js", "function printers() { return ['Office', 'Lab']; }\n"
                                               "function printer() { return 'Lab'; }\n"
                                               "function only() { return ['Plotter']; }\n"
                                               "function folder() { return '/from/script'; }\n");
  KELTextsScopedVariable installationRoot("KELInstallationRoot", root.Path().c_str());
  // Each setting covers one case: Printer has a list and a current value, Single a list with one
  // entry, and Dir a single value without a list.
  const char *resources =
      "Printer.InitCombo = \"printers\";\nPrinter.Init = \"printer\";\nPrinter.LibName = \"TxtStrLib\";\n"
      "Single.InitCombo = \"only\";\nSingle.LibName = \"TxtStrLib\";\n"
      "Dir.Init = \"folder\";\nDir.LibName = \"TxtStrLib\";\n";
  for (bool newKind : {true, false}) {
    KELTextsTestInstallation installation("", resources, newKind);
    auto combo = installation.Build("string", "Printer", "<string/>", "Combo", "RuntimeValues");
    EXPECT_EQ(combo->GetValueTexts(), (KELListValKELUnicodeString{"Office", "Lab"}));
    EXPECT_EQ(combo->GetValueText(), KELUnicodeString("1"));
    EXPECT_EQ(TextOf(installation.Field("StringControlPrinter", "ListOfUnicodeStringPrinter")), "Lab");
    // With two options, showing the script's choice must not write it. The setting stays empty
    // until the user changes something.
    EXPECT_EQ(installation.StoredText("Printer"), "<none>");

    auto single = installation.Build("string", "Single", "<string/>", "Combo", "RuntimeValues");
    EXPECT_EQ(single->GetValueText(), KELUnicodeString("0"));
    EXPECT_EQ(installation.StoredText("Single"), newKind ? "Plotter" : "<none>"); // only the newer kind writes

    auto field = installation.Build("string", "Dir", "<string/>", "FolderChooser", "RuntimeValues");
    EXPECT_EQ(field->GetValueText(), KELUnicodeString("/from/script"));
    // The second control for Dir has the same form item name as the first, so the form is emptied
    // before it is built.
    installation.form->ClearContent();
    installation.StoreText("Dir", "/stored");
    auto stored = installation.Build("string", "Dir", "<string/>", "FolderChooser", "RuntimeValues");
    EXPECT_EQ(stored->GetValueText(), KELUnicodeString("/stored")); // a stored setting comes first
  }
}
