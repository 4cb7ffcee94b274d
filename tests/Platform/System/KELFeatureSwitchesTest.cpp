//===- KELFeatureSwitchesTest.cpp - Named behaviour versions --------------===//
#include "KELFeatureSwitches.h"

#include "KELEnvironment.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

// Switch versions are parsed from the text of a file and then from an override string, and a
// switch set in neither has version 0. The first test calls Parse directly, and the second has a
// child process go through Get.
TEST(KELFeatureSwitches, FileThenOverridesEveryOtherSwitchOff) {
  testing::internal::CaptureStderr();
  KELFeatureSwitches switches = KELFeatureSwitches::Parse(
      "# switches of this installation\nMePreferenceNewTreeFormat = 1\nPrefrerenceSearch=1\nbroken = x\n",
      "PrefrerenceSearch=0;MePref_Hide_Empty_Node", "FeatureSwitches.txt");
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(switches.GetVersion("MePreferenceNewTreeFormat"), 1);
  // The file sets 1 and the override then sets 0; an override without "=" counts as version 1.
  EXPECT_EQ(switches.GetVersion("PrefrerenceSearch"), 0);
  EXPECT_EQ(switches.GetVersion("MePref_Hide_Empty_Node"), 1);
  EXPECT_EQ(switches.GetVersion("NeverSet"), 0);
  EXPECT_EQ(switches.GetVersion("broken"), 0);
  EXPECT_NE(errors.find("FeatureSwitches.txt:4"), std::string::npos) << errors;
}

TEST(KELFeatureSwitchesDeathTest, AFifoInPlaceOfTheSwitchesFileIsToldAndNeverWaitedOn) {
  // The process reads its switches once: a child process of its own reads them here.
  KELTempDir root;
  // Writing a file here creates the folders that mkfifo needs.
  root.Write("resources/ApplicationFrame/placeholder", "");
  const std::string fifo = (root.Path() / "resources/ApplicationFrame/FeatureSwitches.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // This style runs the test binary anew, so the child starts with no switches read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("KELInstallationRoot", root.Path().c_str(), 1);
        KELEnvironment::ForgetKeptValues();
        std::exit(KELFeatureSwitches::Get().GetVersion("MePreferenceNewTreeFormat"));
      },
      testing::ExitedWithCode(0), "FeatureSwitches.txt: the feature switches cannot be read: it is not a regular file");
}
