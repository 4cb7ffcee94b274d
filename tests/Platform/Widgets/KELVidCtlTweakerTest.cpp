//===- KELVidCtlTweakerTest.cpp - Tweakers bound to form item fields ------===//
#include "KELObjectModel.h"
#include "KELVidCtlTweakerChoice.h"
#include "KELVidCtlTweakerColor.h"
#include "KELVidCtlTweakerKELUnicodeString.h"
#include "KELVidCtlTweakerNumber.h"
#include "KELVidTweakerKinds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
/// Makes a tweaker of a named class through the object model, as views do.
KELSmartPtr<KELVidCtlTweaker> Make(const char *className) {
  // Holds the created object until the function returns. An unknown class or one that is no
  // tweaker ends in a null pointer, which callers can check.
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance(className);
  auto *tweaker = dynamic_cast<KELVidCtlTweaker *>(made.Get());
  // The object is still owned by made at this point, so the pointer is constructed from it instead
  // of adopting its reference.
  return KELSmartPtr<KELVidCtlTweaker>(tweaker);
}

// Many class names share a few implementing families. The object must answer both to the name it
// was created with and to its family, so that views can ask for either.
TEST(KELVidTweakerKinds, EveryNamedClassIsMadeByNameAsItsFamily) {
  struct Case {
    const char *className;
    const char *family;
  };
  const Case cases[] = {
      {"KELAfrCtlTweakerPasswordText", "KELVidCtlTweakerKELUnicodeString"},
      {"KELAfrCtlTweakerFileSelect", "KELVidCtlTweakerKELUnicodeString"},
      {"KELAfrCtlTweakerDoubleSpinBox", "KELVidCtlTweakerNumber"},
      {"KELAfrCtlTweakerKELDateTime", "KELVidCtlTweakerNumber"},
      {"KELAfrCtlTweakerLineType63", "KELVidCtlTweakerChoice"},
      {"KELAfrTweakerColorValidation", "KELVidCtlTweakerColor"},
      {"KELAfrCtlTweakerRadioButton", "KELVidCtlTweakerFlag"},
  };
  for (const Case &c : cases) {
    auto tweaker = Make(c.className);
    ASSERT_TRUE(tweaker) << c.className;
    EXPECT_TRUE(tweaker->IsA(c.className));
    EXPECT_TRUE(tweaker->IsAKindOf(c.family)) << c.className;
    EXPECT_TRUE(tweaker->IsAKindOf("KELVidCtlTweaker"));
    EXPECT_TRUE(tweaker->IsAKindOf("KELVidWidget"));
  }
  // Walks the whole table of kinds, so a kind added there without a registered factory is caught
  // here even if it is not among the cases above.
  for (const auto &kind : KELVidTweakerKinds::GetKinds())
    EXPECT_TRUE(KELObjectModel::Get().HasFactory(kind.className)) << kind.className;
  // An unknown name gives null and no default tweaker.
  EXPECT_EQ(KELVidTweakerKinds::Create("KELAfrCtlTweakerUnknown"), nullptr);
}

// Values set by the program are stored silently, while user input is reported if it changes the
// value. This keeps a form that fills its fields from being notified of its own writes.
TEST(KELVidCtlTweaker, ReportsUserChangesToItsCallbackOnlyWhenTheValueChanges) {
  auto tweaker = Make("KELAfrCtlTweakerSpinBox");
  tweaker->SetFieldName("SpinnerGridSize");
  std::vector<std::string> reported;
  tweaker->SetChangeCallback([&](KELVidCtlTweaker &sender, const KELUnicodeString &value) {
    reported.push_back(sender.GetFieldName().Str() + "=" + value.ConvertToUTF8());
  });
  ASSERT_EQ(tweaker->SetValueText("5"), S_OK); // from the program: not reported
  // The value is already 5, so this input succeeds without a report; the next one, 7, is the only
  // one that reaches the callback.
  EXPECT_EQ(tweaker->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "5"), S_OK);
  EXPECT_EQ(tweaker->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "7"), S_OK);
  EXPECT_EQ(tweaker->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "seven"), E_INVALIDARG);
  // The refused text "seven" has left the last valid value in place.
  EXPECT_EQ(tweaker->GetValueText(), KELUnicodeString("7"));
  EXPECT_EQ(reported, (std::vector<std::string>{"SpinnerGridSize=7"}));
}

// Numbers outside the bounds are corrected and not refused. A spin box from 1 to 10 turns 12 into
// 10 and -3 into 1, and without bounds it rounds 2.6 to 3.
TEST(KELVidCtlTweakerNumber, BringsValuesInsideEnabledBoundsAndRoundsIntegers) {
  // The two flags tell whether a bound is set at all. With a flag off, the number beside it is
  // ignored by the loop below.
  struct Case {
    const char *className;
    double minimum;
    bool minimumOn;
    double maximum;
    bool maximumOn;
    const char *given;
    const char *stored;
  };
  const Case cases[] = {
      {"KELAfrCtlTweakerSpinBox", 1, true, 10, true, "12", "10"},
      {"KELAfrCtlTweakerSpinBox", 1, true, 10, true, "-3", "1"},
      {"KELAfrCtlTweakerSpinBox", 1, false, 10, false, "-3", "-3"},
      {"KELAfrCtlTweakerSpinBox", 0, false, 0, false, "2.6", "3"},
      {"KELAfrCtlTweakerSlider", 0, true, 100, true, " 42 ", "42"},
      {"KELAfrCtlTweakerDoubleSpinBox", 0.5, true, 2.5, true, "0.125", "0.5"},
      {"KELAfrCtlTweakerDoubleSpinBox", 0, false, 0, false, "0.1", "0.1"},
      {"KELAfrCtlTweakerDoubleSpinBox", 0, false, 0, false, "1e300", "1e+300"},
      {"KELAfrCtlTweakerKELDateTime", 0, false, 0, false, "-5", "0"},
  };
  for (const Case &c : cases) {
    auto tweaker = Make(c.className);
    auto *number = dynamic_cast<KELVidCtlTweakerNumber *>(tweaker.Get());
    ASSERT_NE(number, nullptr) << c.className;
    // Setting a bound also switches it on, so it is left alone for cases that test an unbounded
    // field. The date and time case sets neither and still turns -5 into 0, so that class brings
    // its own lower limit.
    if (c.minimumOn)
      number->SetMinimum(c.minimum);
    if (c.maximumOn)
      number->SetMaximum(c.maximum);
    EXPECT_EQ(number->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, c.given), S_OK)
        << c.className << " " << c.given;
    // Compares the stored text, which also fixes the number format: 0.1 stays "0.1", and 1e300 is
    // written as "1e+300".
    EXPECT_EQ(number->GetValueText(), KELUnicodeString(c.stored)) << c.className << " " << c.given;
  }
}

TEST(KELVidCtlTweakerNumber, StepsAndRefusesTextsThatAreNoNumbers) {
  auto tweaker = Make("KELAfrCtlTweakerDoubleSlider");
  auto *number = dynamic_cast<KELVidCtlTweakerNumber *>(tweaker.Get());
  ASSERT_NE(number, nullptr);
  number->SetMaximum(1.0);
  ASSERT_EQ(number->SetStep(0.25), S_OK);
  // A step of zero would never move the value; it is refused, and the 0.25 set before stays in
  // force.
  EXPECT_EQ(number->SetStep(0.0), E_INVALIDARG);
  EXPECT_EQ(number->HandleUserInput(KELVidCtlTweakerNumber::StepUpEvent), S_OK);
  EXPECT_EQ(number->HandleUserInput(KELVidCtlTweakerNumber::StepUpEvent), S_OK);
  EXPECT_DOUBLE_EQ(number->GetValue(), 0.5);
  // Four more steps from 0.5 would reach 1.5, but the maximum holds the value at 1.0.
  for (int i = 0; i < 4; ++i)
    number->HandleUserInput(KELVidCtlTweakerNumber::StepUpEvent);
  EXPECT_DOUBLE_EQ(number->GetValue(), 1.0);
  // The whole text must be a finite decimal number with a point. A decimal comma, a hexadecimal
  // form, "nan", "inf" and trailing letters are refused.
  for (const char *bad : {"", "1,5", "nan", "inf", "2x", "0x10"})
    EXPECT_EQ(number->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, bad), E_INVALIDARG) << bad;
  EXPECT_DOUBLE_EQ(number->GetValue(), 1.0);
}

// Indexes start at 0, so a chooser with 63 options takes 62 and refuses 63. Each case uses a fresh
// tweaker, so no earlier value can influence the result.
TEST(KELVidCtlTweakerChoice, TakesOnlyTheIndexesOfItsOptions) {
  struct Case {
    const char *className;
    const char *given;
    HRESULT status;
  };
  const Case cases[] = {
      {"KELAfrCtlTweakerLineType", "6", S_OK},
      {"KELAfrCtlTweakerLineType", "7", E_INVALIDARG},
      {"KELAfrCtlTweakerLineType8", "7", S_OK},
      {"KELAfrCtlTweakerLineType63", "62", S_OK},
      {"KELAfrCtlTweakerLineType63", "63", E_INVALIDARG},
      {"KELAfrCtlTweakerCursor", "9", S_OK},
      {"KELAfrCtlTweakerArrowType", "4", E_INVALIDARG},
      {"KELAfrCtlTweakerSymbolType", "-1", E_INVALIDARG},
      {"KELAfrCtlTweakerImageCombo", "250", S_OK}, // no options known: any index
  };
  for (const Case &c : cases) {
    auto tweaker = Make(c.className);
    EXPECT_EQ(tweaker->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, c.given), c.status)
        << c.className << " " << c.given;
  }
  auto combo = Make("KELAfrCtlTweakerImageCombo");
  // Once choices are given, the index is checked against them: with two images only 0 and 1 remain
  // valid, although any index was accepted before.
  combo->SetChoices({"a.png", "b.png"});
  EXPECT_EQ(combo->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "2"), E_INVALIDARG);
}

// Both choosers store the index 4, but the V2 class reports it as 5. The shift applies only to
// what the callback receives, so code that compares the reported value with GetValueText must
// allow for it.
TEST(KELVidCtlTweakerChoice, TheSecondThicknessChooserReportsPositionsFromOne) {
  for (auto [className, reported] :
       {std::pair{"KELAfrCtlTweakerLineThickness", "4"}, {"KELAfrCtlTweakerLineThicknessV2", "5"}}) {
    auto tweaker = Make(className);
    std::string got;
    tweaker->SetChangeCallback([&](KELVidCtlTweaker &, const KELUnicodeString &value) { got = value.ConvertToUTF8(); });
    ASSERT_EQ(tweaker->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "4"), S_OK);
    EXPECT_EQ(tweaker->GetValueText(), KELUnicodeString("4")) << className;
    EXPECT_EQ(got, reported) << className;
  }
}

// Components are whole numbers from 0 to 255 separated by blanks. A missing fourth one becomes
// 255, and the stored text is normalised to single blanks.
TEST(KELVidCtlTweakerColor, TakesThreeOrFourComponents) {
  struct Case {
    const char *given;
    HRESULT status;
    // Null for refused inputs, where the value must still be the initial one.
    const char *stored;
  };
  const Case cases[] = {
      {"255 0 0", S_OK, "255 0 0 255"},   {"10 20 30 40", S_OK, "10 20 30 40"}, {" 1  2 3 ", S_OK, "1 2 3 255"},
      {"256 0 0", E_INVALIDARG, nullptr}, {"1 2", E_INVALIDARG, nullptr},       {"1 2 3 4 5", E_INVALIDARG, nullptr},
      {"red", E_INVALIDARG, nullptr},     {"1,2,3", E_INVALIDARG, nullptr},     {"-1 0 0", E_INVALIDARG, nullptr},
  };
  for (const Case &c : cases) {
    auto tweaker = Make("KELAfrTweakerColorValidation");
    EXPECT_EQ(tweaker->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, c.given), c.status) << c.given;
    // A refused colour leaves the starting value "0 0 0 255".
    EXPECT_EQ(tweaker->GetValueText(), KELUnicodeString(c.stored ? c.stored : "0 0 0 255")) << c.given;
  }
}

// The real text goes to the callback only. The snapshot says that the value is masked and how long
// it is, 9 characters here.
TEST(KELVidCtlTweakerKELUnicodeString, APasswordNeverAppearsInTheSnapshot) {
  auto tweaker = Make("KELAfrCtlTweakerPasswordText");
  std::string reported;
  tweaker->SetChangeCallback(
      [&](KELVidCtlTweaker &, const KELUnicodeString &value) { reported = value.ConvertToUTF8(); });
  ASSERT_EQ(tweaker->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "s3cret-pw"), S_OK);
  EXPECT_EQ(reported, "s3cret-pw"); // the field owner gets the value
  nlohmann::json snapshot;
  tweaker->WriteSnapshot(snapshot);
  // Searches the complete dump and not one key, so the text may not turn up under any other name
  // either.
  EXPECT_EQ(snapshot.dump().find("s3cret"), std::string::npos) << snapshot.dump();
  EXPECT_EQ(snapshot["masked"], true);
  EXPECT_EQ(snapshot["valueLength"], 9);
}

// One class serves several kinds of text field, and the traits of the kind decide whether input is
// read-only, limited to one line or limited to a list.
TEST(KELVidCtlTweakerKELUnicodeString, TraitsDecideWhatTheUserMayDo) {
  auto viewer = Make("KELAfrCtlTweakerImageViewer");
  // The program may set the value of a viewer; only user input is denied.
  ASSERT_EQ(viewer->SetValueText("/images/logo.png"), S_OK);
  EXPECT_EQ(viewer->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "other.png"), E_ACCESSDENIED);
  EXPECT_EQ(viewer->GetValueText(), KELUnicodeString("/images/logo.png"));

  auto line = Make("KELAfrCtlTweakerFileSelect");
  // A line break is refused by a single-line field and accepted by the text editor below.
  EXPECT_EQ(line->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "a\nb"), E_INVALIDARG);
  auto multi = Make("KELAfrCtlTweakerTextEditor");
  EXPECT_EQ(multi->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "a\nb"), S_OK);

  auto fonts = Make("KELAfrTweakerStrokeFonts");
  // With choices given, the text must be one of them.
  fonts->SetChoices({"Simplex", "Gothic"});
  EXPECT_EQ(fonts->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "Gothic"), S_OK);
  EXPECT_EQ(fonts->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "Comic"), E_INVALIDARG);
}

// A push button has no value to edit, so its click is reported although nothing changed. This is
// the exception to the rule that only changes reach the callback.
TEST(KELVidCtlTweakerKELUnicodeString, AButtonClickReportsTheUnchangedValue) {
  auto button = Make("KELAfrCtlTweakerPushButton");
  ASSERT_EQ(button->SetValueText("0"), S_OK);
  int reports = 0;
  button->SetChangeCallback([&](KELVidCtlTweaker &, const KELUnicodeString &value) {
    EXPECT_EQ(value, KELUnicodeString("0"));
    ++reports;
  });
  EXPECT_EQ(button->HandleUserInput(KELVidCtlTweakerKELUnicodeString::ClickEvent), S_OK);
  EXPECT_EQ(button->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "1"), E_ACCESSDENIED);
  EXPECT_EQ(reports, 1);
  auto plain = Make("KELAfrCtlTweakerFileSelect");
  // A kind that is no button does not handle the click and answers S_FALSE, which is not an error.
  EXPECT_EQ(plain->HandleUserInput(KELVidCtlTweakerKELUnicodeString::ClickEvent), S_FALSE);
}

TEST(KELVidCtlTweakerFlag, AClickSelectsAndStaysSelected) {
  auto radio = Make("KELAfrCtlTweakerRadioButton");
  int reports = 0;
  radio->SetChangeCallback([&](KELVidCtlTweaker &, const KELUnicodeString &) { ++reports; });
  EXPECT_EQ(radio->GetValueText(), KELUnicodeString("0"));
  // The second click finds the button already selected: it succeeds, but leaves the value at 1 and
  // is not reported, so reports ends at 1.
  EXPECT_EQ(radio->HandleUserInput("Click"), S_OK);
  EXPECT_EQ(radio->HandleUserInput("Click"), S_OK);
  EXPECT_EQ(radio->GetValueText(), KELUnicodeString("1"));
  // The value of a flag is "0" or "1"; other numbers are refused.
  EXPECT_EQ(radio->HandleUserInput(KELVidCtlTweaker::ValueChangedEvent, "2"), E_INVALIDARG);
  EXPECT_EQ(reports, 1);
}

/// A text tweaker that builds content of its own, as embedding tweakers do.
class CountingTweaker : public KELVidCtlTweakerKELUnicodeString {
public:
  // Counts the calls of BuildContent, so that a repeated Build can be noticed.
  int builds = 0;

protected:
  void BuildContent() override {
    ++builds;
    // The container has to exist before the content is built, since derived tweakers put their
    // widgets into it.
    EXPECT_NE(TryRetrieveSypNamedObject(ContainerName), nullptr);
  }
};

TEST(KELVidCtlTweaker, BuildsItsContainerAndContentOnce) {
  auto tweaker = KELSmartPtr<CountingTweaker>::Adopt(new CountingTweaker());
  EXPECT_FALSE(tweaker->IsBuilt());
  tweaker->Build();
  // The second call must do nothing; otherwise the container and its content would appear twice.
  tweaker->Build();
  EXPECT_EQ(tweaker->builds, 1);
  // The single child is the container, as this class adds no widgets of its own.
  EXPECT_EQ(tweaker->GetChildren().size(), 1u);
}
} // namespace
