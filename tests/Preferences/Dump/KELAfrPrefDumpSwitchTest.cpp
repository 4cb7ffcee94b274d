//===- KELAfrPrefDumpSwitchTest.cpp - The item form follows its switch -----===//
// Each test sets the switches before anything reads them, which happens once
// per process: ctest runs every test in a process of its own.
#include "KELAfrPrefDumpWriter.h"
#include "KELDumpTestSupport.h"

#include <gtest/gtest.h>

TEST(KELDumpSwitch, TheDetailedFormFollowsTheFeatureSwitch) {
  setenv("KELFeatureSwitches", "MEPref_ODT_Checker=1", 1);
  KELAfrPrefDumpWriter writer;
  EXPECT_EQ(writer.ItemsText({Item("A", "1", "Spinner", "Title")}),
            KELString("      <Item Name=\"A\" Value=\"1\" Title=\"Title\" Sensitivity=\"1\" Visibility=\"1\"/>\n"));
}

TEST(KELDumpSwitch, WithoutTheSwitchItemsHaveTheShortForm) {
  setenv("KELFeatureSwitches", "MEPref_ODT_Checker=0", 1);
  KELAfrPrefDumpWriter writer;
  EXPECT_EQ(writer.ItemsText({Item("A", "1", "Combo", "Title")}), KELString("      <Item Name=\"A\" Value=\"1\"/>\n"));
}
