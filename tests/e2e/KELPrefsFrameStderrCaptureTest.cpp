//===- KELPrefsFrameStderrCaptureTest.cpp - What the library reports reaches the user -===//
#include "KELPrefsFrameStderrCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

TEST(KELPrefsFrameStderrCaptureTest, TextWrittenDuringTheCaptureIsCollectedAndPassedOn) {
  testing::internal::CaptureStderr();
  std::string collected;
  {
    KELPrefsFrameStderrCapture capture;
    std::fprintf(stderr, "cannot save \"%s\": %s\n", "/ro/FrameGeneral.KELSettings", "Read-only file system");
    std::cerr << "second line" << std::endl;
    collected = capture.Finish();
    EXPECT_EQ(capture.Finish(), collected) << "finishing twice gives the same text";
  }
  std::fprintf(stderr, "after\n");
  std::string passedOn = testing::internal::GetCapturedStderr();
  EXPECT_EQ(collected, "cannot save \"/ro/FrameGeneral.KELSettings\": Read-only file system\nsecond line\n");
  EXPECT_EQ(passedOn, collected + "after\n") << "the real standard error still gets everything, in order";
}
