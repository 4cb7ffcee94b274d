//===- KELEnvironmentTest.cpp - Environment variables ---------------------===//
#include "KELEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Answers about environment variables are kept after the first read, so a change made by setenv
// stays unseen until ForgetKeptValues runs, while a read with KELEnvRead::EachUse sees it at once.
TEST(KELEnvironment, OncePerProcessKeepsTheFirstAnswerEachUseDoesNot) {
  KELEnvironment::ForgetKeptValues();
  ::unsetenv("KEL_TEST_VARIABLE");
  EXPECT_FALSE(KELEnvironment::IsSet("KEL_TEST_VARIABLE"));
  ::setenv("KEL_TEST_VARIABLE", "later", 1);
  EXPECT_FALSE(KELEnvironment::IsSet("KEL_TEST_VARIABLE")) << "an unset answer is kept too";
  EXPECT_EQ(KELEnvironment::GetOrEmpty("KEL_TEST_VARIABLE", KELEnvRead::EachUse), KELString("later"));
  KELString value;
  // The unset answer kept by IsSet also governs KELGetEnv.
  EXPECT_EQ(KELGetEnv("KEL_TEST_VARIABLE", value), E_FAIL);
  KELEnvironment::ForgetKeptValues();
  EXPECT_EQ(KELGetEnv("KEL_TEST_VARIABLE", value), S_OK);
  EXPECT_EQ(value, KELString("later"));
  ::unsetenv("KEL_TEST_VARIABLE");
  KELEnvironment::ForgetKeptValues();
}
