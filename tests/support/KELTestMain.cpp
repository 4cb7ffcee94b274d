//===- KELTestMain.cpp - The main function of the test programs -----------===//
#include "KELPlatformRegistration.h"

#include <gtest/gtest.h>

// A test program registers the platform's classes as any program does before
// it first uses the object model.
int main(int argc, char **argv) {
  KELPlatformRegisterClasses();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
