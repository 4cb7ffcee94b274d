//===- KELNumberTextTest.cpp - Number texts of the controls ---------------===//
#include "KELAfrNumberText.h"
#include "KELBoxingOfdouble.h"
#include "KELControlsTestInstallation.h"
#include "NRV.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// The strict reader accepts a text when the whole of it is a finite number, with blanks allowed
// around it. "12abc" and "1,5" fail because something is left over, and "1e999" because it is too
// large for a double.
TEST(KELAfrNumberText, ConvertToNumExReadsOnlyWholeNumbers) {
  struct Case {
    const char *text;
    bool reads;
    double value;
  };
  const Case cases[] = {
      {"2.5", true, 2.5},  {" -0.125 ", true, -0.125}, {"+3", true, 3},
      {"1e3", true, 1000}, {".5", true, 0.5},          {"7.", true, 7},
      {"", false, 0},      {"  ", false, 0},           {"1,5", false, 0},
      {"12abc", false, 0}, {"nan", false, 0},          {"inf", false, 0},
      {"--1", false, 0},   {"1e999", false, 0},        {"e5", false, 0},
  };
  for (const Case &c : cases) {
    // A value that no row expects, so a failed read that writes to its output is noticed.
    double value = -42;
    EXPECT_EQ(SUCCEEDED(NRV::ConvertToNumEx(c.text, value)), c.reads) << c.text;
    EXPECT_DOUBLE_EQ(value, c.reads ? c.value : -42) << c.text;
  }
  double untouched = 9;
  EXPECT_TRUE(FAILED(NRV::ConvertToNumEx(nullptr, untouched)));
  EXPECT_EQ(untouched, 9);
}

// The strict reading is tried first, then a number at the start of the text is enough. "12abc"
// gives 12, and "1,5" gives 1 because reading stops at the comma. With no number at the start the
// output keeps its old value.
TEST(KELAfrNumberText, RealsFallBackToWhatLeReadsAtTheStart) {
  struct Case {
    const char *text;
    bool reads;
    double value;
  };
  const Case cases[] = {
      {"0.1", true, 0.1},   {"12abc", true, 12}, {"1,5", true, 1},
      {"-1.0", true, -1.0}, {"abc", false, 0},   {"", false, 0},
  };
  for (const Case &c : cases) {
    double value = 3;
    EXPECT_EQ(KELAfrNumberText::ReadReal(c.text, value), c.reads) << c.text;
    EXPECT_DOUBLE_EQ(value, c.reads ? c.value : 3) << c.text;
  }
}

// Leading blanks are skipped and anything after the digits is ignored, so " 42px" reads as 42.
TEST(KELAfrNumberText, IntegersReadAsScanfDoesAndLeaveTheValueOnFailure) {
  int value = 7;
  EXPECT_TRUE(KELAfrNumberText::ReadInt(" 42px", value));
  EXPECT_EQ(value, 42);
  EXPECT_FALSE(KELAfrNumberText::ReadInt("px", value));
  EXPECT_EQ(value, 42);
  unsigned int unsignedValue = 1;
  // 4000000000 is above the largest int, 2147483647, so reading it through a signed int would
  // spoil it.
  EXPECT_TRUE(KELAfrNumberText::ReadUInt("4000000000", unsignedValue));
  EXPECT_EQ(unsignedValue, 4000000000u);
  long long wide = 0;
  // 9000000000 does not fit 32 bits even unsigned, so this needs the 64-bit reader.
  EXPECT_TRUE(KELAfrNumberText::ReadInt64("9000000000", wide));
  EXPECT_EQ(wide, 9000000000LL);
}

// The second argument of FromReal picks the form: true writes nine fixed decimals, false writes up
// to six significant digits without trailing zeros.
TEST(KELAfrNumberText, Formats) {
  EXPECT_EQ(KELAfrNumberText::FromInt(-12), "-12");
  EXPECT_EQ(KELAfrNumberText::FromUInt(4000000000u), "4000000000");
  EXPECT_EQ(KELAfrNumberText::FromReal(2.5, true), "2.500000000");
  EXPECT_EQ(KELAfrNumberText::FromReal(2.5, false), "2.5");
  EXPECT_EQ(KELAfrNumberText::FromReal(static_cast<double>(0.1f), false), "0.1");
  // Widening 0.1f to double keeps the float's rounding error. Nine decimals show it, while the six
  // digits of the short form hide it.
  EXPECT_EQ(KELAfrNumberText::FromReal(static_cast<double>(0.1f), true), "0.100000001");
  EXPECT_EQ(KELAfrNumberText::FromReal(1e-7, false), "1e-07");
}

// The texts are written once, without printf: they must be what "%d", "%u",
// "%g" and "%0.9f" write in the C locale, at the ends of each range too.
TEST(KELAfrNumberText, FormatsAsPrintfWritesInTheCLocale) {
  // The value goes through a variadic call, so its type has to match the format: int for "%d",
  // unsigned int for "%u" and double for the real formats.
  auto printed = [](const char *format, auto value) {
    // The longest text is the negative largest double in "%0.9f": a sign, 309 digits, a point and
    // 9 decimals make 320 characters. A smaller buffer would cut the expected text short.
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return KELString(text);
  };
  for (int value : {0, -1, 7, -12, 100000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    EXPECT_EQ(KELAfrNumberText::FromInt(value), printed("%d", value)) << value;
  for (unsigned int value : {0u, 1u, 4000000000u, std::numeric_limits<unsigned int>::max()})
    EXPECT_EQ(KELAfrNumberText::FromUInt(value), printed("%u", value)) << value;
  // The values sit where the format changes: 1e-4 is written as 0.0001 but 1e-5 as 1e-05, and
  // 999999.5 rounds up to 1e+06. Negative zero, infinities and NaN are included because
  // digit-writing code has to treat them separately.
  const double reals[] = {0.0,
                          -0.0,
                          1.0,
                          -2.5,
                          0.1,
                          static_cast<double>(0.3f),
                          1e-4,
                          1e-5,
                          0.00001234,
                          123456.0,
                          999999.5,
                          1234567.0,
                          1e21,
                          1.5e-300,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          -std::numeric_limits<double>::quiet_NaN()};
  for (double value : reals) {
    EXPECT_EQ(KELAfrNumberText::FromReal(value, false), printed("%g", value)) << value;
    EXPECT_EQ(KELAfrNumberText::FromReal(value, true), printed("%0.9f", value)) << value;
  }
}

// A text that is already a number stays as it is. Otherwise commas are replaced unless the first
// one leads the text, and in that case apostrophes are looked at. Replacing does not promise a
// number: "1,000,5" becomes "1.000.5".
TEST(KELAfrNumberText, ResourceTextsWithCommaOrApostropheBecomeDecimalPoints) {
  struct Case {
    const char *text;
    const char *normalised;
  };
  const Case cases[] = {
      {"2.5", "2.5"}, // a number already
      {"2,5", "2.5"},   {"1,000,5", "1.000.5"},
      {",5", ",5"}, // a leading comma is no decimal comma
      {"2'5", "2.5"},   {"'5", "'5"},
      {",2'5", ",2.5"}, // comma first: apostrophes are looked at
      {"abc", "abc"},   {"", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELAfrNumberText::Normalise(c.text), c.normalised) << c.text;
}

/// The process runs under a locale whose decimal separator is a comma.
class KELDecimalCommaLocale : public ::testing::Test {
protected:
  void SetUp() override {
    // The C library looks for locales in the folder named by LOCPATH, so it has to be set before
    // setlocale is called.
    setenv("LOCPATH", KEL_TEST_LOCALE_FOLDER, 1);
    // A null result means that the locale is not installed; the test is then skipped, since that
    // says nothing about the code under test.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
      GTEST_SKIP() << "no decimal-comma locale in " << KEL_TEST_LOCALE_FOLDER;
  }
  // The locale belongs to the whole process, so leaving it set would change how later tests read
  // and print numbers.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(KELDecimalCommaLocale, NumberTextsKeepTheirDecimalPoint) {
  // Confirms that the comma locale is really in force; under the C locale the checks below would
  // pass without proving anything.
  ASSERT_EQ(KELSysGetLocalDecimalChar(), ',');
  EXPECT_EQ(KELAfrNumberText::FromReal(2.5, false), "2.5");
  EXPECT_EQ(KELAfrNumberText::FromReal(2.5, true), "2.500000000");
  double value = 0;
  EXPECT_TRUE(KELAfrNumberText::ReadReal("2.25", value));
  // Exact comparison works here because 2.25 and 3.75 have exact binary forms.
  EXPECT_EQ(value, 2.25);
  EXPECT_TRUE(KELAfrNumberText::ReadReal("3.75xyz", value)); // the fallback reads a point, not a comma
  EXPECT_EQ(value, 3.75);
  EXPECT_EQ(KELAfrNumberText::DotDecimal("2,5"), "2.5");
  EXPECT_EQ(KELAfrNumberText::Normalise("7,5"), "7.5");
}

// The resource bounds "0,5" and "7,5" are read as 0.5 and 7.5 and win over the metadata's 0.25 and
// 8.5. The stored 9 is above the maximum and no default is given, so the control starts at 7.5.
TEST_F(KELDecimalCommaLocale, ControlsReadAndShowPointsUnderACommaLocale) {
  KELControlsTestInstallation installation("", "Tolerance.Min = \"0,5\";\nTolerance.Max = \"7,5\";\n");
  installation.Store("Tolerance", 9.0);
  auto control = installation.Build("double", "Tolerance", "<double><min>0.25</min><max>8.5</max></double>");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("7.5"));
  KELCAfrFormItemField *field = installation.Field("DoubleControlTolerance", "SpinnerTolerance");
  ASSERT_TRUE(field);
  // The field holds its maximum as a boxed object, so the cast also checks that it was boxed as a
  // double.
  auto *maximum = dynamic_cast<KELBoxingOfdouble *>(field->GetMaximum());
  ASSERT_TRUE(maximum);
  EXPECT_EQ(maximum->GetValue(), 7.5);
  // A refresh does not apply the range. Showing 9 also proves that the 7.5 from the start was
  // never written to the repository.
  control->RefreshFromSetting();
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("9")) << "a refresh shows the stored value";
}
