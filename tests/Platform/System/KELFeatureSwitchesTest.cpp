//===- KELFeatureSwitchesTest.cpp - Named behaviour versions --------------===//
#include "KELFeatureSwitches.h"

#include <gtest/gtest.h>

TEST(KELFeatureSwitches, FileThenOverridesEveryOtherSwitchOff) {
  testing::internal::CaptureStderr();
  KELFeatureSwitches switches = KELFeatureSwitches::Parse(
      "# switches of this installation\nMePreferenceNewTreeFormat = 1\nPrefrerenceSearch=1\nbroken = x\n",
      "PrefrerenceSearch=0;MePref_Hide_Empty_Node", "FeatureSwitches.txt");
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(switches.GetVersion("MePreferenceNewTreeFormat"), 1);
  EXPECT_EQ(switches.GetVersion("PrefrerenceSearch"), 0);
  EXPECT_EQ(switches.GetVersion("MePref_Hide_Empty_Node"), 1);
  EXPECT_EQ(switches.GetVersion("NeverSet"), 0);
  EXPECT_EQ(switches.GetVersion("broken"), 0);
  EXPECT_NE(errors.find("FeatureSwitches.txt:4"), std::string::npos) << errors;
}
