//===- KELColourChoicesTest.cpp - Colour settings -------------------------===//
#include "KELChoicesTestInstallation.h"

#include "KELAfrColourText.h"
#include "KELSettingRepository.h"

#include <array>

namespace {
// Follows a colour setting "Pen" from text and stored components to the colour field, and back
// from a reported colour to the repository. The metadata's default values decide how many
// components are stored: three leave the alpha out, four include it. Most tests put the catalog
// texts and stored values in place first, then build the control, since the build reads them. The
// last two tests cover the no-colour state, which also depends on an entry in a second repository.
constexpr const char *kThreeDefaults =
    "<int><default><value>10</value><value>20</value><value>30</value></default></int>";
// The fourth default is the alpha, so a control built from this shows 40 where the three-value
// form shows 255.
constexpr const char *kFourDefaults =
    "<int><default><value>10</value><value>20</value><value>30</value><value>40</value></default></int>";

// The returned pointer lives until the end of the full expression, so a caller can pass its Get()
// straight into Report.
KELSmartPtr<KELBaseUnknown> BoxColour(KELVidRGBA colour) {
  return KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELVidRGBA(colour));
}

// The cast gives null for a null pointer as well as for another boxed type, so both answer the
// fixed colour 1 2 3 4 instead of crashing.
KELVidRGBA ColourOf(KELBaseUnknown *value) {
  auto *boxed = dynamic_cast<KELBoxingOfKELVidRGBA *>(value);
  return boxed ? boxed->GetValue() : KELVidRGBA{1, 2, 3, 4};
}

/// The stored components, or -1s when the setting has no value of `count`.
std::array<int, 4> StoredColour(const KELChoicesTestInstallation &installation, int count) {
  // A read that fails or fills fewer components leaves the -1s in place, so after a read of three
  // the fourth is still -1.
  std::array<int, 4> values{-1, -1, -1, -1};
  // Which repository the page holds depends on the kind the installation was made with, and each
  // has its own read call.
  if (installation.page.system)
    installation.page.system->ReadAttr("Pen", values.data(), count);
  else
    installation.page.user->ReadSetting("Pen", values.data(), count);
  return values;
}
} // namespace

TEST(KELAfrColourText, ReadsTheNumbersAndTheAlphaOnlyAsTheFourth) {
  using C = KELAfrColourText::Components;
  struct Case {
    const char *text;
    C colour;
  };
  // With fewer than four numbers the last one is not taken: "10 20 30" gives red 10 and green 20,
  // while blue stays 0 and alpha 255. In "1 x 3 4" the word counts as a number of value 0, and a
  // fifth number is ignored.
  const Case cases[] = {
      {"10 20 30 40", {10, 20, 30, 40}}, {"10 20 30", {10, 20, 0, 255}}, {"  1   2  3 4 ", {1, 2, 3, 4}},
      {"1 2 3 4 5", {1, 2, 3, 4}},       {"", {0, 0, 0, 255}},           {"7", {0, 0, 0, 255}},
      {"7 8", {7, 0, 0, 255}},           {"1 x 3 4", {1, 0, 3, 4}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELAfrColourText::Read(c.text), c.colour) << '"' << c.text << '"';
  struct Count {
    const char *text;
    int taken;
  };
  for (Count c :
       {Count{"10 20 30 40", 4}, Count{"10 20 30", 2}, Count{"1 2 3 4 5", 4}, Count{"", 0}, Count{"7 8", 1}}) {
    // Starts at -1 so that the 0 expected for an empty text proves that Read wrote the count.
    int taken = -1;
    KELAfrColourText::Read(c.text, &taken);
    EXPECT_EQ(taken, c.taken) << '"' << c.text << '"';
  }
  EXPECT_EQ(KELAfrColourText::Format({10, 0, 255, 7}), "10 0 255 7");
  EXPECT_EQ(KELAfrColourText::Read(KELAfrColourText::Format({1, 2, 3, 4})), (C{1, 2, 3, 4}));
}

TEST(KELCAfrIntControl, AColourShowsTheStoredComponentsOverTheDefaults) {
  struct Case {
    const char *metadata;
    std::vector<int> stored;
    const char *text;
  };
  // Each component is judged on its own: of 1, 300, 3 only the 300 gives way to its default 20. A
  // stored value of the wrong length is dropped whole, and without defaults each of red, green and
  // blue is 100.
  const Case cases[] = {
      {kThreeDefaults, {}, "10 20 30 255"},
      {"<int/>", {}, "100 100 100 255"},
      {kThreeDefaults, {1, 2, 3}, "1 2 3 255"},
      {kThreeDefaults, {1, 300, 3}, "1 20 3 255"},    // only components of a colour count
      {kThreeDefaults, {1, 2, 3, 4}, "10 20 30 255"}, // four values for a three-value colour
      {kFourDefaults, {}, "10 20 30 40"},
      {kFourDefaults, {5, 6, 7, 8}, "5 6 7 8"},
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation;
    // An empty list stores nothing, so the setting is missing and the defaults show.
    if (!c.stored.empty())
      installation.StoreValues("Pen", c.stored.data(), static_cast<int>(c.stored.size()));
    auto control = installation.Build("int", "Pen", c.metadata, "ColorCombo");
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.text)) << c.metadata << " " << c.stored.size();
    KELCAfrFormItemField *field = installation.Field("IntControlPen", "ColorPicker_Pen");
    ASSERT_TRUE(field);
    EXPECT_EQ(KELString(ColourOf(field->GetValue()).ToText()), KELString(c.text));
  }
}

TEST(KELCAfrIntControl, AColourFieldComesBeforeItsLabel) {
  KELChoicesTestInstallation installation;
  auto control = installation.Build("int", "Pen", kThreeDefaults); // several defaults make a colour
  EXPECT_EQ(control->GetRepresentationType(), "ColorCombo");
  EXPECT_EQ(control->GetValueFieldName(), "ColorPicker_Pen");
  EXPECT_EQ(installation.FormItem("IntControlPen")->GetFieldNames(), (KELListValKELString{"ColorPicker_Pen", "Pen"}));
  KELCAfrFormItemField *field = installation.Field("IntControlPen", "ColorPicker_Pen");
  EXPECT_EQ(field->GetValueTypeName(), "KELVidRGBA");
  EXPECT_EQ(field->GetTweakerClass(), "KELAfrTweakerColorValidation");
  EXPECT_EQ(installation.Field("IntControlPen", "Pen")->GetLabelDimension(), (KELMathPoint2Df{60, 20}));
}

TEST(KELCAfrIntControl, AChangedColourIsStoredAndShownAgainByTheNextControl) {
  struct Case {
    bool newKind;
    const char *metadata;
    int count;
    const char *text;
  };
  // Three-value colours lose the reported alpha 70 on the way through the repository and come back
  // with 255; four-value colours keep it. Both repository kinds must agree.
  const Case cases[] = {
      {true, kThreeDefaults, 3, "40 50 60 255"},
      {false, kThreeDefaults, 3, "40 50 60 255"},
      {true, kFourDefaults, 4, "40 50 60 70"},
      {false, kFourDefaults, 4, "40 50 60 70"},
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation("", "", c.newKind);
    auto control = installation.Build("int", "Pen", c.metadata, "ColorCombo");
    // With "OnlyUnboxNew" the control answers the new value as text but stores nothing, which the
    // -1 read next confirms.
    EXPECT_EQ(Report(*control, BoxColour({40, 50, 60, 70}).Get(), "ColorPicker_Pen", "OnlyUnboxNew"),
              KELUnicodeString("40 50 60 70"));
    EXPECT_EQ(StoredColour(installation, c.count)[0], -1);

    Report(*control, BoxColour({40, 50, 60, 70}).Get(), "ColorPicker_Pen");
    // The control that took the report still shows alpha 70, even when only three components are
    // stored.
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("40 50 60 70"));
    std::array<int, 4> stored = StoredColour(installation, c.count);
    EXPECT_EQ(stored[0], 40) << c.count << c.newKind;
    EXPECT_EQ(stored[2], 60);
    EXPECT_EQ(stored[3], c.count == 4 ? 70 : -1);

    // Empties the form so that the next control builds its own fields and can show only what was
    // stored.
    installation.form->ClearContent();
    auto next = installation.Build("int", "Pen", c.metadata, "ColorCombo");
    EXPECT_EQ(next->GetValueText(), KELUnicodeString(c.text)) << c.count << c.newKind;
  }
}

TEST(KELCAfrIntControl, AColourRefusesAValueThatIsNoColour) {
  KELChoicesTestInstallation installation;
  auto control = installation.Build("int", "Pen", kThreeDefaults, "ColorCombo");
  KELUnicodeString status;
  // Called directly because Report drops the result code. A boxed int and a null are both refused,
  // and neither the setting nor the shown text may change.
  EXPECT_EQ(control->OnValueChanged("Pen", BoxInt(5).Get(), "ColorPicker_Pen", status), E_INVALIDARG);
  EXPECT_EQ(control->OnValueChanged("Pen", nullptr, "ColorPicker_Pen", status), E_INVALIDARG);
  EXPECT_EQ(StoredColour(installation, 3)[0], -1);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("10 20 30 255"));
}

TEST(KELCAfrIntControl, ColourValueTextsGoBothWays) {
  KELChoicesTestInstallation installation;
  auto control = installation.Build("int", "Pen", kThreeDefaults, "ColorCombo");
  KELCAfrFormItemField *field = installation.Field("IntControlPen", "ColorPicker_Pen");
  control->SetValueText("1 2 3 4");
  EXPECT_EQ(ColourOf(field->GetValue()), (KELVidRGBA{1, 2, 3, 4}));
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1 2 3 4"));
  // The text follows the reading rule above: the 9 is third of three numbers and is not taken, so
  // blue is 0 and alpha 255.
  control->SetValueText("7 8 9");
  EXPECT_EQ(ColourOf(field->GetValue()), (KELVidRGBA{7, 8, 0, 255}));

  int stored[3] = {90, 91, 92};
  installation.StoreValues("Pen", stored, 3);
  // Gives the field an alpha of 4 before the refresh. The setting has only three components, so
  // the refresh replaces red, green and blue and keeps that 4.
  control->SetValueText("1 2 3 4");
  control->RefreshFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("90 91 92 4"));
  EXPECT_EQ(ColourOf(field->GetValue()), (KELVidRGBA{90, 91, 92, 4}));

  // All zeros are a proper stored value: loading must show them instead of the defaults 10 20 30,
  // again with the alpha 4 left from before.
  int black[3] = {0, 0, 0};
  installation.StoreValues("Pen", black, 3);
  control->LoadFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("0 0 0 4"));
}

TEST(KELCAfrIntControl, ABlackColourLeftUnsetShowsTheNoColourState) {
  struct Case {
    std::vector<int> stored;
    const char *resources;
    int unsetEntry;
    bool noColour;
  };
  // The state needs a black colour and a flag that is not zero. The flag comes from the user's
  // entry if there is one, otherwise from the resource. The value 256 has a zero low byte, so it
  // would be lost if the flag were narrowed to a byte.
  const Case cases[] = {
      {{0, 0, 0}, "", 1, true},
      {{0, 0, 0}, "", 0, false},
      {{0, 0, 0}, "", -1, false}, // no entry
      {{0, 0, 0}, "Pen.NoColorFlag = \"1\";\n", -1, true},
      {{0, 0, 0}, "Pen.NoColorFlag = \"1\";\n", 0, false}, // the user's entry wins
      {{0, 0, 1}, "", 1, false},                           // not black
      {{0, 0, 0}, "", 256, true},                          // a flag past a byte still counts
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation("", c.resources);
    installation.StoreValues("Pen", c.stored.data(), 3);
    if (c.unsetEntry >= 0) {
      // The entry's key joins catalog and setting name, "ChoTest_Pen". It is written before the
      // build because the field's state is checked with no refresh in between.
      auto unset =
          KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("UnsetColorButtonSetting"));
      unsigned int flag = static_cast<unsigned int>(c.unsetEntry);
      ASSERT_EQ(unset->WriteSetting("ChoTest_Pen", &flag), S_OK);
    }
    installation.Build("int", "Pen", kThreeDefaults, "ColorCombo");
    EXPECT_EQ(installation.Field("IntControlPen", "ColorPicker_Pen")->GetNoColorState(), c.noColour)
        << c.resources << " entry " << c.unsetEntry << " blue " << c.stored[2];
  }
}

TEST(KELCAfrPlaceHolderControl, ABlackColourLeftUnsetShowsTheNoColourState) {
  struct Case {
    const char *colour;
    int unsetEntry;
    bool noColour;
  };
  // Here the colour comes from the catalog's default text, not from a stored setting, and the same
  // rule holds: a blue of 1 is not black, so its entry of 1 has no effect.
  const Case cases[] = {
      {"0 0 0 255", 1, true}, {"0 0 0 255", 256, true}, {"0 0 0 255", 0, false}, {"0 0 1 255", 1, false}};
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation(std::string("Pen.Default = \"") + c.colour + "\";\n");
    auto unset =
        KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("UnsetColorButtonSetting"));
    unsigned int flag = static_cast<unsigned int>(c.unsetEntry);
    ASSERT_EQ(unset->WriteSetting("ChoTest_Pen", &flag), S_OK);
    installation.Build("PlaceHolderControl", "Pen", "", "ColorCombo");
    KELCAfrFormItemField *field = installation.Field("PlaceHolderControlPen", "ColorPicker_Pen");
    ASSERT_TRUE(field) << c.colour;
    EXPECT_EQ(field->GetNoColorState(), c.noColour) << c.colour << " entry " << c.unsetEntry;
  }
}
