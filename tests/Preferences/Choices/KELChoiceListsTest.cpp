//===- KELChoiceListsTest.cpp - Combos, radio groups and image combos -----===//
#include "KELChoicesTestInstallation.h"

#include "KELAfrChoiceOptions.h"
#include "KELCAfrIntControl.h"
#include "KELCAfrShortControl.h"

#include <vector>

namespace {
// Checks how the options of int and short settings are found, shown and written back, with changes
// reported straight to the control instead of through window events. Options are numbered keys
// such as Grid3, with titles in the messages and counts, defaults and images in the resources. A
// combo or image combo reports a position in its list, which the control translates into a stored
// value; a radio button reports a flag, and its field name carries the option. A value to be shown
// at first must be stored before Build.
constexpr const char *kInt = "<int/>";
// Option 2 is left out on purpose and no count is given, so the resources of a test decide whether
// the options end at the gap.
const char *const kTitles013 = "Grid0.Title = \"Zero\";\nGrid1.Title = \"One\";\nGrid3.Title = \"Three\";\n";

// Gives -99 when the control is null or no int control, so the comparison fails instead of
// dereferencing null.
std::vector<int> StoredValuesOf(const KELSmartPtr<KELCAfrPreferenceControl> &control) {
  auto *integer = dynamic_cast<KELCAfrIntControl *>(control.Get());
  return integer ? integer->GetStoredValues() : std::vector<int>{-99};
}

// Reads the texts in list order, so the index of an entry is the position that a combo reports.
std::vector<KELUnicodeString> ChoicesOf(const KELCAfrFormItemField *field) {
  std::vector<KELUnicodeString> texts;
  for (const auto &choice : field->GetChoices())
    texts.push_back(TextOf(choice.Get()));
  return texts;
}
} // namespace

// MaxIndex is the highest index tried, not the number of options: 3 tries 0 to 3 and skips the
// untitled 2, while 1 yields the two options 0 and 1.
TEST(KELChoiceOptions, ACountAllowsGapsAndWithoutOneTheOptionsEndAtTheFirstGap) {
  struct Case {
    const char *resources;
    const char *messages;
    std::vector<int> storedValues;
    KELListValKELUnicodeString titles;
  };
  // A count that is no number, such as "many", works like no count, so the options end before the
  // gap at 2. A negative count does not fall back in this way: it yields no options at all.
  const Case cases[] = {
      {"Grid.MaxIndex = \"3\";\n", "", {0, 1, 3}, {"Zero", "One", "Three"}},
      {"", "", {0, 1}, {"Zero", "One"}},
      {"", "Grid.MaxIndex = \"3\";\n", {0, 1, 3}, {"Zero", "One", "Three"}}, // the message serves without a resource
      {"Grid.MaxIndex = \"many\";\n", "", {0, 1}, {"Zero", "One"}},
      {"Grid.MaxIndex = \"1\";\n", "", {0, 1}, {"Zero", "One"}},
      {"Grid.MaxIndex = \"-2\";\n", "", {}, {}},
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation(std::string(kTitles013) + c.messages, c.resources);
    std::vector<int> storedValues;
    KELListValKELUnicodeString titles;
    // Both lists run in parallel: with the gap at 2, position 2 holds the title "Three" and the
    // stored value 3.
    KELAfrChoiceOptions::Enumerate("ChoTest", "Grid", &titles, storedValues);
    EXPECT_EQ(storedValues, c.storedValues) << c.resources << c.messages;
    EXPECT_EQ(titles, c.titles) << c.resources << c.messages;
  }
}

// 2000000000 still fits a 32-bit int, so it is a valid count and not a parse failure. Finding
// option 3 behind the gap proves that the count was used; a rejected count would give only 0 and
// 1.
TEST(KELChoiceOptions, AHugeCountEndsAtTheBoundOfOptions) {
  KELChoicesTestInstallation installation(kTitles013, "Grid.MaxIndex = \"2000000000\";\n");
  std::vector<int> storedValues;
  // The titles are optional: null asks for the stored values alone.
  KELAfrChoiceOptions::Enumerate("ChoTest", "Grid", nullptr, storedValues);
  EXPECT_EQ(storedValues, (std::vector<int>{0, 1, 3}));
}

TEST(KELCAfrIntControl, AComboShowsTheTitleOfTheStoredValueAndListsEveryTitle) {
  KELChoicesTestInstallation installation(kTitles013, "Grid.MaxIndex = \"3\";\n");
  installation.Store("Grid", 3);
  auto control = installation.Build("int", "Grid", kInt, "Combo");
  ASSERT_TRUE(control);
  // Position and stored value part at the gap: "Three" is at position 2 and stores 3. The checks
  // below rely on that difference.
  EXPECT_EQ(StoredValuesOf(control), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(control->GetValueTexts(), (KELListValKELUnicodeString{"Zero", "One", "Three"}));
  // The value text is the stored number, while the field shows the title that belongs to it.
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3"));
  EXPECT_EQ(control->GetValueFieldName(), "ListOfUnicodeStringGrid");
  // The first field carries the label and the second the list, so changes have to name the second.
  EXPECT_EQ(installation.FormItem("IntControlGrid")->GetFieldNames(),
            (KELListValKELString{"Grid", "ListOfUnicodeStringGrid"}));
  KELCAfrFormItemField *field = installation.Field("IntControlGrid", "ListOfUnicodeStringGrid");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->GetValueTypeName(), "KELUnicodeString");
  EXPECT_EQ(TextOf(field->GetValue()), KELUnicodeString("Three"));
  EXPECT_EQ(ChoicesOf(field), (std::vector<KELUnicodeString>{"Zero", "One", "Three"}));
  EXPECT_FALSE(field->IsNonEditable());
  EXPECT_EQ(field->GetDimension(), (KELMathPoint2Df{100, 0}));
  EXPECT_EQ(installation.Field("IntControlGrid", "Grid")->GetLabelDimension(), (KELMathPoint2Df{60, 20}));
}

// The shown value is the stored one if it is an option, else the default if that is an option,
// else 0. In the third row 9 and 2 both fail, which leaves 0; in the last row the stored 1 is
// valid, so the bad default does not matter.
TEST(KELCAfrIntControl, AComboShowsTheDefaultForAValueThatIsNoOption) {
  struct Case {
    const char *resources;
    int stored;
    const char *shown;
    const char *title;
  };
  const Case cases[] = {
      {"Grid.MaxIndex = \"3\";\n", 2, "1", "One"},                         // 2 has no title; the default is 1
      {"Grid.MaxIndex = \"3\";\nGrid.Default = \"1\";\n", 7, "1", "One"},  // a valid default
      {"Grid.MaxIndex = \"3\";\nGrid.Default = \"2\";\n", 9, "0", "Zero"}, // the default is no option either
      {"Grid.MaxIndex = \"3\";\nGrid.Default = \"2\";\n", 1, "1", "One"},
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation(kTitles013, c.resources);
    installation.Store("Grid", c.stored);
    auto control = installation.Build("int", "Grid", kInt, "Combo");
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.shown)) << c.resources << c.stored;
    EXPECT_EQ(TextOf(installation.Field("IntControlGrid", "ListOfUnicodeStringGrid")->GetValue()),
              KELUnicodeString(c.title));
    EXPECT_EQ(installation.Stored("Grid", -1), c.stored) << "the build writes nothing";
  }
}

TEST(KELCAfrIntControl, AComboChangeStoresTheStoredValueOfTheChoice) {
  KELChoicesTestInstallation installation(kTitles013, "Grid.MaxIndex = \"3\";\n");
  auto control = installation.Build("int", "Grid", kInt, "Combo");
  const char *field = "ListOfUnicodeStringGrid";

  // "OnlyUnboxNew" asks what a change would store without storing it: position 2 is answered with
  // "3". The fallback -1 from the next check shows that nothing was written.
  EXPECT_EQ(Report(*control, BoxInt(2).Get(), field, "OnlyUnboxNew"), KELUnicodeString("3"));
  EXPECT_EQ(installation.Stored("Grid", -1), -1);
  // -1 means no selection, for which there is no value to tell.
  EXPECT_EQ(Report(*control, BoxInt(-1).Get(), field, "OnlyUnboxNew"), KELUnicodeString("Ignore"));

  Report(*control, BoxInt(2).Get(), field);
  EXPECT_EQ(installation.Stored("Grid", -1), 3);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3"));

  // Neither position has an entry in the three stored values, so the setting and the shown value
  // both have to keep the 3 from before.
  Report(*control, BoxInt(-1).Get(), field); // no selection
  Report(*control, BoxInt(5).Get(), field);  // past the last choice
  EXPECT_EQ(installation.Stored("Grid", -1), 3);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3"));

  // A form that reports the chosen title instead of its position.
  auto title = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELUnicodeString(KELUnicodeString("One")));
  // The title is looked up among the options, so "One" replaces the stored 3 with 1.
  Report(*control, title.Get(), field);
  EXPECT_EQ(installation.Stored("Grid", -1), 1);
}

// A value text is a stored value, never a position. "2" would be a valid position, that of
// "Three", but no option stores 2.
TEST(KELCAfrIntControl, AComboShowsOnlyValueTextsOfItsOptions) {
  KELChoicesTestInstallation installation(kTitles013, "Grid.MaxIndex = \"3\";\n");
  auto control = installation.Build("int", "Grid", kInt, "Combo");
  KELCAfrFormItemField *field = installation.Field("IntControlGrid", "ListOfUnicodeStringGrid");
  control->SetValueText("1");
  EXPECT_EQ(TextOf(field->GetValue()), KELUnicodeString("One"));
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));
  // A refused text leaves the field and the value text on the last valid option, so the two cannot
  // drift apart.
  for (const char *text : {"2", "x", "-1"}) {
    control->SetValueText(text);
    EXPECT_EQ(TextOf(field->GetValue()), KELUnicodeString("One")) << text;
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("1")) << text;
  }
  installation.Store("Grid", 3);
  control->RefreshFromSetting();
  EXPECT_EQ(TextOf(field->GetValue()), KELUnicodeString("Three"));
  // Writes the value of the gap directly into the setting, which the control cannot prevent. It
  // has to go on showing 3 after a refresh as well as after a load.
  installation.Store("Grid", 2);
  control->RefreshFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3")) << "a stored value that is no option is not shown";
  control->LoadFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3"));
  // The number held by the control also stays 3, so a rejected 2 is not kept behind the display.
  EXPECT_EQ(dynamic_cast<KELCAfrIntControl *>(control.Get())->GetValue(), 3);
  // A valid value shows that loading does update the field; otherwise the unchanged 3 above could
  // come from a load that does nothing.
  installation.Store("Grid", 0);
  control->LoadFromSetting();
  EXPECT_EQ(TextOf(field->GetValue()), KELUnicodeString("Zero"));
}

// The short control translates positions in the same way: position 1 is "One", which stores 1.
TEST(KELCAfrShortControl, AComboStoresShorts) {
  KELChoicesTestInstallation installation(kTitles013, "Grid.MaxIndex = \"3\";\n", false);
  auto control = installation.Build("short", "Grid", "<short/>", "Combo");
  Report(*control, BoxInt(1).Get(), "ListOfUnicodeStringGrid");
  EXPECT_EQ(installation.Stored("Grid", static_cast<short>(-1)), 1);
}

TEST(KELCAfrIntControl, ChoicesWithoutOptionsShowTheMismatchLabelAndTouchNothing) {
  struct Case {
    const char *representation;
    const char *resources;
  };
  // The image combo has a store value but no image path. The path is what makes an option, so this
  // counts as none.
  const Case cases[] = {{"Combo", ""}, {"Radio", ""}, {"ImageCombo", "Grid0.ImageStoreValue = \"4\";\n"}};
  for (const Case &c : cases) {
    // The only title belongs to another setting, so it must not be taken for an option of Grid.
    KELChoicesTestInstallation installation("Other0.Title = \"A\";\n", c.resources);
    installation.Store("Grid", 5);
    auto control = installation.Build("int", "Grid", kInt, c.representation);
    KELCAfrFormItem *formItem = installation.FormItem("IntControlGrid");
    ASSERT_TRUE(formItem) << c.representation;
    // The label replaces the usual fields, so the form offers nothing that could be changed.
    EXPECT_EQ(formItem->GetFieldNames(), KELListValKELString{"Label"}) << c.representation;
    KELCAfrFormItemField *label = formItem->FindField("Label");
    EXPECT_EQ(label->GetRepresentation(), "Label");
    EXPECT_EQ(TextOf(label->GetValue()),
              KELUnicodeString("****Name mismatch in XML and Resource File or Entries not found**** "));
    EXPECT_EQ(installation.FormItem("RadioControl0"), nullptr);
    // Even a change that names a radio field must be ignored: option 0 does not exist here, and
    // the stored 5 has to survive.
    Report(*control, BoxInt(0).Get(), "Radio_Grid0");
    EXPECT_EQ(installation.Stored("Grid", -1), 5) << c.representation;
  }
}

TEST(KELCAfrIntControl, ARadioGroupMakesOneFormItemPerOption) {
  KELChoicesTestInstallation installation(kTitles013, "Grid.MaxIndex = \"3\";\n");
  installation.Store("Grid", 1);
  auto control = installation.Build("int", "Grid", kInt, "Radio");
  EXPECT_EQ(control->GetRepresentationType(), "Radio");
  EXPECT_EQ(control->GetFormItemName(), "IntControlGrid");
  // The group's own form item exists but stays empty; the buttons are in the form items of the
  // options.
  EXPECT_TRUE(installation.FormItem("IntControlGrid")->GetFieldNames().IsEmpty());
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));
  EXPECT_EQ(installation.FormItem("RadioControl2"), nullptr);
  // Lists the options explicitly because 2 is a gap and has no form item.
  for (int option : {0, 1, 3}) {
    KELString item = KELString::Format("RadioControl%d", option);
    KELString key = KELString::Format("Grid%d", option);
    ASSERT_TRUE(installation.FormItem(item)) << item;
    EXPECT_EQ(installation.FormItem(item)->GetFieldNames(), (KELListValKELString{"Radio_" + key, key}));
    KELCAfrFormItemField *flag = installation.Field(item, "Radio_" + key);
    EXPECT_EQ(flag->GetValueTypeName(), "int");
    // Option 1 is stored, so its flag alone is 1 among the three.
    EXPECT_EQ(IntOf(flag->GetValue()), option == 1 ? 1 : 0) << item;
    EXPECT_EQ(flag->GetTweakerClass(), "KELAfrCtlTweakerRadioButton");
    EXPECT_EQ(installation.Field(item, key)->GetLabelDimension(), (KELMathPoint2Df{60, 20}));
  }
}

TEST(KELCAfrIntControl, ARadioClickWritesTheSelectionOnceAndTheDeselectionNothing) {
  struct Case {
    bool deselectionFirst;
  };
  // The form may report the button that goes off before or after the one that goes on, and both
  // orders must end with 3 stored. If a deselection wrote, the second order would overwrite the
  // new choice.
  for (Case c : {Case{true}, Case{false}}) {
    KELChoicesTestInstallation installation(kTitles013, "Grid.MaxIndex = \"3\";\n");
    auto control = installation.Build("int", "Grid", kInt, "Radio");
    if (c.deselectionFirst) {
      Report(*control, BoxInt(0).Get(), "Radio_Grid0");
      EXPECT_EQ(installation.Stored("Grid", -1), -1) << "a deselection writes nothing";
    }
    Report(*control, BoxInt(1).Get(), "Radio_Grid3");
    if (!c.deselectionFirst)
      Report(*control, BoxInt(0).Get(), "Radio_Grid0");
    EXPECT_EQ(installation.Stored("Grid", -1), 3);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("3"));
  }
}

TEST(KELCAfrIntControl, ARadioChangeTellsItsValueOnlyForASelectionOfAnOption) {
  KELChoicesTestInstallation installation(kTitles013, "Grid.MaxIndex = \"3\";\n");
  auto control = installation.Build("int", "Grid", kInt, "Radio");
  struct Case {
    int flag;
    const char *event;
    const char *status;
  };
  // A value is told only when the flag is 1 and the field name leads to an existing option.
  // "Radio_Grid2" is well formed but falls into the gap, and "Radio_Grid3x" has a trailing
  // character.
  const Case cases[] = {
      {1, "Radio_Grid3", "3"},     {0, "Radio_Grid3", "Ignore"},  {1, "Radio_Grid2", "Ignore"}, // 2 is no option
      {1, "Radio_Grid", "Ignore"}, {1, "Radio_Grid3x", "Ignore"}, {1, "Radio_Other3", "Ignore"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Report(*control, BoxInt(c.flag).Get(), c.event, "OnlyUnboxNew"), KELUnicodeString(c.status)) << c.event;
  // Repeats the ignored changes as real ones, to show that ignoring also means not writing. The
  // valid selection is left out, since it would store 3 and spoil the final check.
  for (const Case &c : cases)
    if (KELUnicodeString(c.status) == KELUnicodeString("Ignore"))
      Report(*control, BoxInt(c.flag).Get(), c.event);
  EXPECT_EQ(installation.Stored("Grid", -1), -1);
}

TEST(KELCAfrIntControl, ARadioValueTextSelectsItsOption) {
  KELChoicesTestInstallation installation(kTitles013, "Grid.MaxIndex = \"3\";\n");
  auto control = installation.Build("int", "Grid", kInt, "Radio");
  // Checked before the change, so that the 1 further down is known to come from the value text.
  EXPECT_EQ(IntOf(installation.Field("RadioControl3", "Radio_Grid3")->GetValue()), 0);
  control->SetValueText("3");
  // In a radio group the form item and value field names follow the selected option, so callers
  // must not keep them across a change.
  EXPECT_EQ(control->GetFormItemName(), "RadioControl3");
  EXPECT_EQ(control->GetValueFieldName(), "Radio_Grid3");
  EXPECT_EQ(IntOf(installation.Field("RadioControl3", "Radio_Grid3")->GetValue()), 1);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3"));
  // The gap, a negative number and a text that is no number are all refused, and the names stay
  // with option 3 too.
  for (const char *text : {"2", "-1", "none"}) {
    control->SetValueText(text);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("3")) << text;
    EXPECT_EQ(control->GetFormItemName(), "RadioControl3") << text;
  }
}

TEST(KELCAfrIntControl, WithoutRangeOrRepresentationTheEnumMakesTheRadioOptions) {
  KELChoicesTestInstallation installation;
  installation.Store("Mode", 7);
  auto control =
      installation.Build("int", "Mode", "<int><enum><value>a</value><value>b</value><value>c</value></enum></int>");
  EXPECT_EQ(control->GetRepresentationType(), "Radio");
  // The options store their position in the enum, 0 to 2, and not the texts a, b and c.
  EXPECT_EQ(StoredValuesOf(control), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1")) << "7 is no option: the default 1 is shown";
  for (int option = 0; option < 3; ++option)
    EXPECT_EQ(IntOf(installation
                        .Field(KELString::Format("RadioControl%d", option), KELString::Format("Radio_Mode%d", option))
                        ->GetValue()),
              option == 1 ? 1 : 0);
  EXPECT_EQ(installation.FormItem("RadioControl3"), nullptr);
  // Selecting the third enum entry stores 2, which replaces the 7 that was no option.
  Report(*control, BoxInt(1).Get(), "Radio_Mode2");
  EXPECT_EQ(installation.Stored("Mode", -1), 2);

  // A fresh installation has no stored Mode, so what is shown comes from the default. With two
  // enum entries only 0 and 1 are valid, and 5 is out of range.
  KELChoicesTestInstallation outside;
  auto defaulted = outside.Build("int", "Mode",
                                 "<int><default><value>5</value></default><enum><value>a</value>"
                                 "<value>b</value></enum></int>");
  EXPECT_EQ(defaulted->GetValueText(), KELUnicodeString("0")) << "a default past the enum is 0";
}

TEST(KELCAfrIntControl, AnImageComboCountsItsImagesAndStoresTheirValues) {
  // An image without a store value stores its own index. So Pen0 gives 5, Pen1 gives 1 and Pen2
  // gives 9; Pen3 has no path and ends the list before Pen4 with its 4.
  const char *resources = "Pen0.ImagePath = \"a.png\";\nPen0.ImageStoreValue = \"5\";\n"
                          "Pen1.ImagePath = \"b.png\";\n"
                          "Pen2.ImagePath = \"c.png\";\nPen2.ImageStoreValue = \"9\";\n"
                          "Pen4.ImagePath = \"e.png\";\nPen4.ImageStoreValue = \"4\";\n";
  KELChoicesTestInstallation installation("", resources);
  installation.Store("Pen", 9);
  auto control = installation.Build("int", "Pen", kInt, "ImageCombo");
  EXPECT_EQ(StoredValuesOf(control), (std::vector<int>{5, 1, 9})) << "the images end at the first empty path";
  KELCAfrFormItemField *field = installation.Field("IntControlPen", "ImageCombo_Pen");
  ASSERT_TRUE(field);
  // The stored 9 is turned into position 2, while the value text below keeps the stored number.
  EXPECT_EQ(IntOf(field->GetValue()), 2);
  EXPECT_EQ(field->GetTweakerClass(), "KELAfrCtlTweakerImageCombo");
  EXPECT_EQ(field->GetDimension(), (KELMathPoint2Df{100, 21}));
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("9"));

  // Position 0 is turned back into the store value 5.
  Report(*control, BoxInt(0).Get(), "ImageCombo_Pen");
  EXPECT_EQ(installation.Stored("Pen", -1), 5);
  control->SetValueText("1");
  EXPECT_EQ(IntOf(field->GetValue()), 1);
  control->SetValueText("4"); // no option
  EXPECT_EQ(IntOf(field->GetValue()), 1);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));
}

// The text "##*##" is a command and not a value: it moves to the previous image, or from the first
// image to the second. So 2 goes to 1 and 1 to 0, but 0 goes to 1.
TEST(KELCAfrIntControl, TheChooserRefreshTextMovesAnImageComboToANeighbour) {
  // There are no store values, so an image's position and its stored value are the same number in
  // this test.
  const char *resources = "Pen0.ImagePath = \"a.png\";\nPen1.ImagePath = \"b.png\";\nPen2.ImagePath = \"c.png\";\n";
  struct Case {
    const char *shown;
    int neighbour;
  };
  for (Case c : {Case{"2", 1}, Case{"1", 0}, Case{"0", 1}}) {
    KELChoicesTestInstallation installation("", resources);
    auto control = installation.Build("int", "Pen", kInt, "ImageCombo");
    control->SetValueText(c.shown);
    control->SetValueText("##*##");
    EXPECT_EQ(IntOf(installation.Field("IntControlPen", "ImageCombo_Pen")->GetValue()), c.neighbour) << c.shown;
    // The value text moves along with the field, so for a moment the control really tells the
    // neighbour.
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(KELString::Format("%d", c.neighbour)));
    // Setting the original text again brings the first image back, so the move leaves nothing
    // behind.
    control->SetValueText(c.shown);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.shown));
  }
}
