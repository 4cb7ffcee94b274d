//===- KELGraphicChoicesTest.cpp - Picture choosers and dates -------------===//
#include "KELChoicesTestInstallation.h"

namespace {
// Checks the controls that show an int or unsigned setting as a picture list, a date or a check
// box. For the picture lists the field holds a position, while the setting and the value text hold
// the value, and the tests go through this mapping in each direction: stored value to position,
// reported position to stored value, and value text to position. The tables share a few chooser
// descriptions, each pairing what goes into the build with the field that must come out.
constexpr const char *kInt = "<int/>";

// The representation and variant are given to the build; the field name, tweaker class and size
// are what the built field must have.
struct Chooser {
  const char *representation;
  const char *variant; // the ".LineType" resource, when any
  const char *field;
  const char *tweaker;
  KELMathPoint2Df size;
};
// The three line type choosers share representation and field name. Only the variant resource
// tells them apart, choosing the tweaker and the highest value: 7 without a resource, otherwise 8
// or 63.
const Chooser kLineType7{"LineType", "", "LineType_Pen", "KELAfrCtlTweakerLineType", {100, 21}};
const Chooser kLineType8{"LineType", "8", "LineType_Pen", "KELAfrCtlTweakerLineType8", {100, 21}};
const Chooser kLineType63{"LineType", "63", "LineType_Pen", "KELAfrCtlTweakerLineType63", {100, 21}};
const Chooser kThickness{"LineThickness", "", "LineThickness_Pen", "KELAfrCtlTweakerLineThickness", {100, 21}};
const Chooser kThicknessV2{"LineThicknessV2", "", "LineThickness_Pen", "KELAfrCtlTweakerLineThicknessV2", {100, 21}};
const Chooser kSymbol{"SymbolType", "", "SymbolType_Pen", "KELAfrCtlTweakerSymbolType", {100, 21}};
// From here on the values start at 0, so position and value are equal. The choosers above start at
// 1, which puts each value at the position one below it.
const Chooser kCursor{"CursorType", "", "CursorType_Pen", "KELAfrCtlTweakerCursor", {100, 22}};
const Chooser kArrow{"ArrowType", "", "ArrowType_Pen", "KELAfrCtlTweakerArrowType", {100, 22}};
const Chooser kCentre{"CentreType", "", "CentreType_Pen", "KELAfrCtlTweakerCentreType", {100, 22}};

// An empty variant gives no resource line at all, which leaves the line type chooser at its seven
// values.
std::string VariantResource(const Chooser &chooser) {
  return *chooser.variant ? std::string("Pen.LineType = \"") + chooser.variant + "\";\n" : std::string();
}
} // namespace

TEST(KELCAfrIntControl, PictureChoosersShowTheStoredValuesOfTheirRangeOnly) {
  // A stored value outside the range shows the default 1 (position 0 or 1).
  struct Case {
    const Chooser &chooser;
    int stored;
    int position;
    const char *text;
  };
  // Each range is tried at or just past its ends. A symbol type of 10 is past 9 and shows the
  // default 1 at position 0; a cursor of 10 shows the same default at position 1, because cursors
  // count from 0.
  const Case cases[] = {
      {kLineType7, 7, 6, "7"},    {kLineType7, 8, 0, "1"},  {kLineType7, 0, 0, "1"},      {kLineType8, 8, 7, "8"},
      {kLineType8, 9, 0, "1"},    {kLineType63, 9, 8, "9"}, {kLineType63, 63, 62, "63"},  {kLineType63, 64, 0, "1"},
      {kThickness, 55, 54, "55"}, {kThickness, 56, 0, "1"}, {kThicknessV2, 55, 54, "55"}, {kThicknessV2, 0, 0, "1"},
      {kSymbol, 9, 8, "9"},       {kSymbol, 10, 0, "1"},    {kCursor, 0, 0, "0"},         {kCursor, 9, 9, "9"},
      {kCursor, 10, 1, "1"},      {kArrow, 3, 3, "3"},      {kArrow, 4, 1, "1"},          {kCentre, 0, 0, "0"},
      {kCentre, -1, 1, "1"},
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation("", VariantResource(c.chooser));
    installation.Store("Pen", c.stored);
    auto control = installation.Build("int", "Pen", kInt, c.chooser.representation);
    std::string label = std::string(c.chooser.tweaker) + " stored " + std::to_string(c.stored);
    KELCAfrFormItemField *field = installation.Field("IntControlPen", c.chooser.field);
    ASSERT_TRUE(field) << label;
    EXPECT_EQ(IntOf(field->GetValue()), c.position) << label;
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.text)) << label;
    EXPECT_EQ(field->GetTweakerClass(), c.chooser.tweaker) << label;
    EXPECT_EQ(field->GetDimension(), c.chooser.size) << label;
    EXPECT_EQ(field->GetValueTypeName(), "int");
    EXPECT_EQ(installation.Field("IntControlPen", "Pen")->GetLabelDimension(), (KELMathPoint2Df{60, 21}));
    // The fallback is -99 because one case stores -1, which must not be mistaken for a missing
    // setting.
    EXPECT_EQ(installation.Stored("Pen", -99), c.stored) << "the build writes nothing";
  }
}

TEST(KELCAfrIntControl, PictureChoosersStoreWhatTheirPositionsStandFor) {
  struct Case {
    const Chooser &chooser;
    int reported;
    int stored;
  };
  // Choosers that start at 1 store the reported position plus one, so 4 becomes line type 5. Those
  // that start at 0 store it as it is.
  const Case cases[] = {
      {kLineType7, 4, 5}, {kLineType63, 40, 41}, {kThickness, 0, 1},
      {kSymbol, 8, 9},    {kThicknessV2, 4, 4}, // this chooser reports positions from 1
      {kCursor, 4, 4},    {kArrow, 0, 0},        {kCentre, 3, 3},
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation("", VariantResource(c.chooser));
    auto control = installation.Build("int", "Pen", kInt, c.chooser.representation);
    // The first report only asks for the value as text; the second one stores it. Both must map
    // the position the same way.
    EXPECT_EQ(Report(*control, BoxInt(c.reported).Get(), c.chooser.field, "OnlyUnboxNew"),
              KELUnicodeString(KELString::Format("%d", c.stored)));
    Report(*control, BoxInt(c.reported).Get(), c.chooser.field);
    EXPECT_EQ(installation.Stored("Pen", -99), c.stored) << c.chooser.tweaker;
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(KELString::Format("%d", c.stored)));
  }
}

TEST(KELCAfrIntControl, PictureChooserValueTextsAreShownAtTheirPositions) {
  // Under the newer repository kind a line type outside its chooser is shown
  // as the first line type.
  struct Case {
    const Chooser &chooser;
    const char *text;
    int position;
    const char *valueText;
  };
  // The second thickness chooser shows "5" at position 4 like the others that start at 1, although
  // a reported 4 means the value 4. The two directions differ for it and must not share one
  // offset.
  const Case cases[] = {
      {kLineType7, "5", 4, "5"},   {kLineType7, "12", 0, "1"},   {kLineType63, "12", 11, "12"},
      {kThicknessV2, "5", 4, "5"}, {kThicknessV2, "60", 0, "1"}, {kThickness, "12", 11, "12"},
      {kSymbol, "3", 2, "3"},      {kCursor, "3", 3, "3"},       {kCentre, "2", 2, "2"},
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation("", VariantResource(c.chooser));
    auto control = installation.Build("int", "Pen", kInt, c.chooser.representation);
    control->SetValueText(c.text);
    std::string label = std::string(c.chooser.tweaker) + " " + c.text;
    EXPECT_EQ(IntOf(installation.Field("IntControlPen", c.chooser.field)->GetValue()), c.position) << label;
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.valueText)) << label;
  }
}

TEST(KELCAfrIntControl, APictureChooserRefreshShowsOnlyValuesOfItsRange) {
  KELChoicesTestInstallation installation("", "Pen.LineType = \"8\";\n");
  auto control = installation.Build("int", "Pen", kInt, "LineType");
  KELCAfrFormItemField *field = installation.Field("IntControlPen", "LineType_Pen");
  // With eight line types, 6 is in range and moves the field to position 5.
  installation.Store("Pen", 6);
  control->RefreshFromSetting();
  EXPECT_EQ(IntOf(field->GetValue()), 5);
  // Nine is out of range. Unlike the build, which falls back to the default, a refresh leaves the
  // field and the text at the last good value, 6.
  installation.Store("Pen", 9);
  control->RefreshFromSetting();
  EXPECT_EQ(IntOf(field->GetValue()), 5);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("6"));
}

TEST(KELCAfrUIntControl, ADateChooserShowsTheStoredValue) {
  KELChoicesTestInstallation installation;
  installation.Store("Since", 20261222u);
  auto control = installation.Build("uint", "Since", "<uint/>", "DateChooser");
  KELCAfrFormItemField *field = installation.Field("UIntControlSince", "DateChooser_Since");
  ASSERT_TRUE(field);
  // The unsigned setting travels in a boxed int in both directions, so a date has to fit an int.
  EXPECT_EQ(IntOf(field->GetValue()), 20261222);
  EXPECT_EQ(field->GetTweakerClass(), "KELAfrCtlTweakerKELDateTime");
  EXPECT_EQ(field->GetDimension(), (KELMathPoint2Df{100, 100}));
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("20261222"));
  Report(*control, BoxInt(20270101).Get(), "DateChooser_Since");
  EXPECT_EQ(installation.Stored("Since", 0u), 20270101u);

  // The same representation on an int setting makes no date field, so the look-up answers null.
  auto notADate = installation.Build("int", "Other", kInt, "DateChooser");
  EXPECT_EQ(installation.Field("IntControlOther", "DateChooser_Other"), nullptr) << "dates are unsigned settings";
}

TEST(KELCAfrIntControl, ACheckBoxShowsZeroOrOne) {
  struct Case {
    const char *metadata;
    int stored;
    int shown;
  };
  // Only 0 and 1 can be shown. A stored 2 gives way to the default 0, and with 7 stored and a
  // default of 5 neither fits, so the box shows 0.
  const Case cases[] = {
      {"<int><default><value>0</value></default></int>", 1, 1},
      {"<int><default><value>0</value></default></int>", -1, 0}, // no setting
      {"<int><default><value>0</value></default></int>", 2, 0},
      {"<int><default><value>5</value></default></int>", 7, 0},
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation;
    // A negative number in the table means that nothing is stored.
    if (c.stored >= 0)
      installation.Store("Snap", c.stored);
    auto control = installation.Build("int", "Snap", c.metadata, "Bool");
    KELCAfrFormItemField *field = installation.Field("IntControlSnap", "Boolean_Snap");
    ASSERT_TRUE(field) << c.metadata;
    EXPECT_EQ(field->GetRepresentation(), "bool");
    EXPECT_EQ(IntOf(field->GetValue()), c.shown) << c.metadata << " " << c.stored;
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(KELString::Format("%d", c.shown)));
    // Reports the opposite of what is shown, so the box must be able to replace a stored value it
    // could not show, such as 7 by 1.
    Report(*control, BoxInt(1 - c.shown).Get(), "Boolean_Snap");
    EXPECT_EQ(installation.Stored("Snap", -1), 1 - c.shown);
  }
}
