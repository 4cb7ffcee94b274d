//===- KELScopedFeatureSwitchesTest.cpp - Feature switches for a scope ----===//
#include "KELScopedFeatureSwitches.h"
#include "KELPlatformQueries.h"

#include <gtest/gtest.h>

namespace {
// Checks that a KELScopedFeatureSwitches object changes what KELFeatureSwitches::Get reports while
// it lives and restores the former switches when destroyed. Scopes nest, and an inner one adds to
// or overrides the outer one. They must therefore end in reverse order of creation.
int Version(const char *name) { return KELFeatureSwitches::Get().GetVersion(name); }

TEST(KELScopedFeatureSwitches, SetsSwitchesForItsScopeAndGivesThemBackAfter) {
  ASSERT_EQ(IsNewRecordVersion("KELScopedSwitchA", 1), 0);
  {
    KELScopedFeatureSwitches scope{{"KELScopedSwitchA", 2}, {"KELScopedSwitchB", 1}};
    // The answer is nonzero when the switch's version reaches the one asked for: at version 2,
    // asking for 2 holds and asking for 3 does not.
    EXPECT_NE(IsNewRecordVersion("KELScopedSwitchA", 2), 0);
    EXPECT_EQ(IsNewRecordVersion("KELScopedSwitchA", 3), 0) << "a version below the one asked for";
    EXPECT_NE(IsNewRecordVersion("KELScopedSwitchB", 1), 0);
    EXPECT_EQ(Version("KELScopedSwitchC"), 0);
  }
  EXPECT_EQ(IsNewRecordVersion("KELScopedSwitchA", 1), 0);
  EXPECT_EQ(Version("KELScopedSwitchB"), 0);
}

TEST(KELScopedFeatureSwitches, AnInnerScopeKeepsTheOuterSwitchesAndMayTurnThemOff) {
  KELScopedFeatureSwitches outer{{"KELScopedSwitchA", 1}, {"KELScopedSwitchB", 1}};
  {
    // B is overridden to 0, C is added, and A shows through from the outer scope.
    KELScopedFeatureSwitches inner{{"KELScopedSwitchB", 0}, {"KELScopedSwitchC", 3}};
    EXPECT_EQ(Version("KELScopedSwitchA"), 1);
    EXPECT_EQ(Version("KELScopedSwitchB"), 0);
    EXPECT_EQ(Version("KELScopedSwitchC"), 3);
  }
  EXPECT_EQ(Version("KELScopedSwitchA"), 1);
  EXPECT_EQ(Version("KELScopedSwitchB"), 1) << "the outer scope's switch is back";
  EXPECT_EQ(Version("KELScopedSwitchC"), 0);
}

// Uses new and delete because local objects would always be destroyed in the right order.
void EndOuterScopeFirst() {
  auto *outer = new KELScopedFeatureSwitches{{"KELScopedSwitchA", 1}};
  auto *inner = new KELScopedFeatureSwitches{{"KELScopedSwitchB", 1}};
  delete outer;
  delete inner;
}

TEST(KELScopedFeatureSwitchesDeathTest, ScopesEndingOutOfOrderStopTheProcess) {
  EXPECT_DEATH(EndOuterScopeFirst(), "ended out of order");
}
} // namespace
