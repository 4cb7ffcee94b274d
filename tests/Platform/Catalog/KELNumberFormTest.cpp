//===- KELNumberFormTest.cpp - Numbers as a language writes them ----------===//
#include "KELNumberForm.h"

#include "KELCatalogPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {
// A language without a form is recorded as a failure without ending the test, and Current() is
// returned so the caller still holds a valid reference. Results after such a failure belong to
// whatever language Current() stands for.
const KELNumberForm &FormOf(const char *language) {
  const KELNumberForm *form = KELNumberForm::Find(language);
  EXPECT_NE(form, nullptr) << language;
  return form ? *form : KELNumberForm::Current();
}

// One typed text and the number it must give in that language.
struct Typed {
  const char *language, *text;
  std::optional<double> stored; // nullopt: refused
};

TEST(KELNumberForm, TypedTextsAreReadInTheLanguageOrThePointFormOrRefused) {
  // A lone mark is judged by the digits after it. In German "1.5" can only be the point form,
  // because a group needs three digits, while "1.500" fits both a group and a fraction and is
  // refused. The two French cases with escapes hold the UTF-8 no-break space and narrow no-break
  // space. Their literals are split because a hex escape would otherwise take in the digits 234
  // that follow.
  const Typed cases[] = {
      {"German", "1,5", 1.5},
      {"German", "1.5", 1.5},
      {"German", "-0,25", -0.25},
      {"German", "1.500", {}},
      {"German", "1.234,5", 1234.5},
      {"German", " 12 ", 12},
      {"English", "1,5", {}},
      {"English", "1.5", 1.5},
      {"English", "1,500", 1500},
      {"English", "-0.25", -0.25},
      {"English", "1.234,5", {}},
      {"French", "1 234,5", 1234.5},
      {"French",
       "1\xC2\xA0"
       "234,5",
       1234.5},
      {"French",
       "1\xE2\x80\xAF"
       "234,5",
       1234.5},
      {"French", "-0,25", -0.25},
      {"French", "1.500", {}},
      {"Spanish", "2,75", 2.75},
      {"Italian", "2,75", 2.75},
      {"Russian", "2,75", 2.75},
      {"Russian", "1.25", 1.25},
      {"German", "", {}},
      {"German", "abc", {}},
      {"German", "1,5x", {}},
  };
  for (const Typed &c : cases) {
    // No case expects -99, so finding it unchanged after a refusal shows that Parse did not write
    // to the output.
    double value = -99;
    // Declared inside the loop so that a reason left by an earlier case cannot satisfy the check
    // for a non-empty one.
    KELUnicodeString reason;
    HRESULT status = FormOf(c.language).Parse(c.text, value, reason);
    if (c.stored) {
      EXPECT_EQ(status, S_OK) << c.language << " \"" << c.text << "\": " << reason.ConvertToUTF8();
      EXPECT_DOUBLE_EQ(value, *c.stored) << c.language << " \"" << c.text << "\"";
    } else {
      EXPECT_TRUE(FAILED(status)) << c.language << " \"" << c.text << "\" read as " << value;
      EXPECT_EQ(value, -99) << c.language << " \"" << c.text << "\" changed the value on refusal";
      EXPECT_FALSE(reason.ConvertToUTF8().empty()) << c.language << " \"" << c.text << "\" refused without a reason";
    }
  }
}

// The two statuses are kept apart: E_INVALIDARG when the text holds no number, E_FAIL when it does
// but the language does not allow that writing or leaves it ambiguous.
TEST(KELNumberForm, RefusalsTellWhatTheTextCouldMean) {
  double value = 0;
  KELUnicodeString reason;
  EXPECT_EQ(FormOf("English").Parse("abc", value, reason), E_INVALIDARG) << "no number at all";
  // ASSERT stops here on another status, since the reason checked next would then belong to a
  // different outcome.
  ASSERT_EQ(FormOf("English").Parse("1,5", value, reason), E_FAIL);
  EXPECT_NE(reason.ConvertToUTF8().find("comma groups thousands"), std::string::npos) << reason.ConvertToUTF8();
  EXPECT_NE(reason.ConvertToUTF8().find("(1.5)"), std::string::npos) << reason.ConvertToUTF8();
  // The reason must name both readings, 1500 as a group and 1,5 as a fraction, the second written
  // with the German comma.
  ASSERT_EQ(FormOf("German").Parse("1.500", value, reason), E_FAIL);
  EXPECT_NE(reason.ConvertToUTF8().find("could be 1500 or 1,5"), std::string::npos) << reason.ConvertToUTF8();
}

TEST(KELNumberForm, ShowsTheLanguageFormWithoutExponentAndGroupsOnlyWhenAsked) {
  struct Shown {
    const char *language;
    double value;
    bool grouped;
    const char *text;
  };
  // 0.00001 and 1e-7 are small enough that default stream output would use an exponent. 0.1 must
  // not show the digits of its inexact binary value, and 1234567.5 is exact in binary, so its
  // cases test only the separators.
  const Shown cases[] = {
      {"German", 0.00001, false, "0,00001"},
      {"English", 0.00001, false, "0.00001"},
      {"German", 1.5, false, "1,5"},
      {"French", -0.25, false, "-0,25"},
      {"English", 0.1, false, "0.1"},
      {"German", 1234567.5, false, "1234567,5"},
      {"German", 1234567.5, true, "1.234.567,5"},
      {"English", 1234567.5, true, "1,234,567.5"},
      {"English", 12, false, "12"},
      {"English", 1e-7, false, "0.0000001"},
  };
  for (const Shown &c : cases)
    EXPECT_EQ(FormOf(c.language).Format(c.value, c.grouped).ConvertToUTF8(), c.text) << c.language << " " << c.value;
}

// Ties Format to Parse: whatever separators a language writes, its own reader must take them back,
// with Format left at its default grouping.
TEST(KELNumberForm, ShownTextsReadBackAsTheSameNumber) {
  for (const char *language : {"English", "French", "German", "Spanish", "Italian", "Russian"})
    for (double value : {0.1, -1234.5678, 0.00001, 1e9, 3.14159265358979}) {
      // None of the values is 0, so a Parse that reported success without writing would fail the
      // comparison.
      double read = 0;
      KELUnicodeString reason;
      const KELNumberForm &form = FormOf(language);
      EXPECT_EQ(form.Parse(form.Format(value), read, reason), S_OK)
          << language << " " << value << reason.ConvertToUTF8();
      // Allows a difference of four units in the last place, unlike the exact comparisons against
      // ICU below.
      EXPECT_DOUBLE_EQ(read, value) << language;
    }
}

// Plain whole numbers are written and read without ICU: in every language,
// grouped or not, each number and text gives what ICU gives, byte for byte,
// sign of zero and reason included.
TEST(KELNumberForm, PlainWholeNumbersAreWrittenAndReadAsThroughIcu) {
  // Whole numbers come on both sides of the step from fifteen digits to sixteen, 999999999999999
  // and 1e15. Fractions follow, and 1e20, which is beyond any 64-bit integer. Negative zero is
  // listed on its own because its sign must survive formatting.
  const double values[] = {0,
                           -0.0,
                           1,
                           -1,
                           7,
                           42,
                           999,
                           -999,
                           1000,
                           -1000,
                           9999,
                           123456,
                           1234567890,
                           999999999999999,
                           -999999999999999,
                           1e15,
                           -1e15,
                           0.5,
                           -2.5,
                           1e-7,
                           1e20};
  // Besides plain numbers there are leading zeros, lone, doubled and trailing signs, separators,
  // and the UTF-8 bytes of a digit outside ASCII, Arabic-Indic three. What matters is not whether
  // a text is accepted but that both ways agree on it.
  const char *const texts[] = {"0",
                               "-0",
                               "+0",
                               "+3",
                               "-7",
                               "007",
                               "12",
                               " 12 ",
                               "123456789012345",
                               "-123456789012345",
                               "1234567890123456",
                               "1.5",
                               "1,5",
                               "1.500",
                               "1 234",
                               "+",
                               "-",
                               "",
                               "--1",
                               "1-",
                               "12a",
                               "\xD9\xA3"};
  for (const char *language : {"English", "French", "German", "Spanish", "Italian", "Russian"}) {
    const KELNumberForm &form = FormOf(language);
    for (double value : values)
      for (bool grouped : {false, true})
        EXPECT_EQ(form.Format(value, grouped).ConvertToUTF8(), form.FormatThroughIcu(value, grouped).ConvertToUTF8())
            << language << " " << value << (grouped ? " grouped" : "");
    for (const char *text : texts) {
      // Both outputs start from the same value, so the comparison also holds for refused texts:
      // either both stay at -99 or both were written alike.
      double read = -99, throughIcu = -99;
      KELUnicodeString reason, icuReason;
      const HRESULT status = form.Parse(text, read, reason);
      EXPECT_EQ(status, form.ParseThroughIcu(text, throughIcu, icuReason)) << language << " \"" << text << "\"";
      EXPECT_EQ(read, throughIcu) << language << " \"" << text << "\"";
      // Needed beside the equality check because -0.0 == 0.0 is true, so a lost sign in "-0" would
      // go unnoticed there.
      EXPECT_EQ(std::signbit(read), std::signbit(throughIcu)) << language << " \"" << text << "\"";
      EXPECT_EQ(reason.ConvertToUTF8(), icuReason.ConvertToUTF8()) << language << " \"" << text << "\"";
    }
  }
}

// Searches the list of files mapped into this process, which Linux provides under /proc, for ICU's
// common library. If the list cannot be opened the loop does not run and the answer is false.
bool IcuIsMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libicuuc") != std::string::npos)
      return true;
  return false;
}

// ICU is mapped in by the first number that needs it: not by loading the
// platform library, nor by plain whole numbers. In a process of its own.
TEST(KELNumberFormDeathTest, IcuIsLoadedByTheFirstNumberThatNeedsIt) {
  // This style starts the test program anew for the child. A plain fork would inherit every
  // library that earlier tests had already caused to be mapped.
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  // Each failed step sets its own bit, so the exit code tells which ones went wrong: 1 for ICU
  // mapped at the start, 2 for a wrong whole number, 4 for ICU mapped after whole numbers, 8 for a
  // wrong fraction, 16 for ICU still not mapped. An exit code of 6 means steps 2 and 4. The order
  // matters, since the fractions must come after the check that ICU is absent. _Exit ends the
  // child without running destructors or exit handlers.
  EXPECT_EXIT(
      {
        const KELNumberForm &german = *KELNumberForm::Find("German");
        int faults = IcuIsMapped() ? 1 : 0;
        double value = 0;
        KELUnicodeString reason;
        if (german.Format(42).ConvertToUTF8() != "42" || german.Parse("17", value, reason) != S_OK || value != 17)
          faults |= 2;
        if (IcuIsMapped())
          faults |= 4;
        if (german.Format(1.5).ConvertToUTF8() != "1,5" || german.Parse("2,5", value, reason) != S_OK || value != 2.5)
          faults |= 8;
        if (!IcuIsMapped())
          faults |= 16;
        std::_Exit(faults);
      },
      testing::ExitedWithCode(0), "");
}

TEST(KELNumberForm, FollowsTheCatalogLanguageAndFallsBackToEnglish) {
  KELCatalogPath::Configure("", "German");
  EXPECT_STREQ(KELNumberForm::Current().GetLanguage(), "German");
  // Find and Current differ for an unknown language: Find answers null, Current falls back to
  // English.
  KELCatalogPath::Configure("", "Klingon");
  EXPECT_EQ(KELNumberForm::Find("Klingon"), nullptr);
  EXPECT_STREQ(KELNumberForm::Current().GetLanguage(), "English");
  // The configuration outlives the test, so it is dropped here. The checks above are EXPECTs,
  // which do not return early and skip this.
  KELCatalogPath::ForgetConfiguration();
}
} // namespace
