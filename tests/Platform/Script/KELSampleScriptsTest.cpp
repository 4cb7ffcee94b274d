//===- KELSampleScriptsTest.cpp - The shipped sample script libraries -----===//
#include "KELCAfrMePreferencesECMASUniverse.h"

#include "KELEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Calls functions of the sample script libraries through the shared engine and compares the
// results with worked values. SetUp derives the installation root from KEL_TEST_DATA before it
// asks for the engine. Call sets the arguments, runs the function and checks that no message was
// left, so an empty text from it is the script's own answer.
class KELSampleScriptsTest : public testing::Test {
protected:
  void SetUp() override {
    const char *testData = std::getenv("KEL_TEST_DATA");
    // A path cannot be built from a null pointer, so SetUp ends here when the variable is missing.
    ASSERT_NE(testData, nullptr);
    auto sample = std::filesystem::path(testData) / ".." / ".." / ".." / "sample";
    setenv("KELInstallationRoot", sample.c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1);
  }
  void TearDown() override {
    // Still null when SetUp stopped early.
    if (universe)
      universe->Release();
    unsetenv("KELInstallationRoot");
    KELEnvironment::ForgetKeptValues();
  }

  std::string Call(const char *library, const char *function, std::vector<const char *> arguments) {
    KELListValKELUnicodeString list;
    for (const char *argument : arguments)
      list.Append(KELUnicodeString(argument));
    universe->SetArgumentList(list);
    std::string value = universe->GetControlValueFromJS(library, "MyPage", function, "").ConvertToUTF8();
    // An EXPECT, because the ASSERT macros need a function that returns void.
    EXPECT_EQ(universe->GetLastMessage(), "") << function;
    return value;
  }

  KELCAfrMePreferencesECMASUniverse *universe = nullptr;
};

TEST_F(KELSampleScriptsTest, SketchLibraryComputesAndValidates) {
  EXPECT_EQ(Call("MePrefSketch", "defaultGridSpacing", {}), "10");
  EXPECT_EQ(Call("MePrefSketch", "subdivisionStep", {"10", "4"}), "2.5");
  // 10 / 4 gives 2.5 above; a division by zero gives an empty text and no error.
  EXPECT_EQ(Call("MePrefSketch", "subdivisionStep", {"10", "0"}), "");
  EXPECT_EQ(Call("MePrefSketch", "positiveSpacing", {"10", "12"}), "12");
  // -3 is not positive, so the first argument, 10, is returned in its place.
  EXPECT_EQ(Call("MePrefSketch", "positiveSpacing", {"10", "-3"}), "10");
  auto choices = universe->GetControlValuesFromJS("MePrefSketch", "MyPage", "gridUnitChoices", "");
  EXPECT_EQ(choices, (KELListValKELUnicodeString{"mm", "cm", "in"}));
}

TEST_F(KELSampleScriptsTest, DisplayLibraryKeepsPercentsInRange) {
  // 40.4 is rounded to 40, 140 is cut to 100, and a text that is no number gives back the first
  // argument, 20.
  EXPECT_EQ(Call("MePrefDisplay", "percentInRange", {"20", "40.4"}), "40");
  EXPECT_EQ(Call("MePrefDisplay", "percentInRange", {"20", "140"}), "100");
  EXPECT_EQ(Call("MePrefDisplay", "percentInRange", {"20", "abc"}), "20");
  // 0.35 times 2, written with two decimals.
  EXPECT_EQ(Call("MePrefDisplay", "thickLineWidth", {"0.35", "2"}), "0.70");
  auto styles = universe->GetControlValuesFromJS("MePrefDisplay", "MyPage", "highlightStyles", "");
  EXPECT_EQ(styles.Size(), 3);
}
} // namespace
