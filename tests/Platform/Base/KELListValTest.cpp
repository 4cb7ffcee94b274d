//===- KELListValTest.cpp - Lists indexed from 1 --------------------------===//
#include "KELListVal.h"
#include "KELString.h"

#include <gtest/gtest.h>

// Checks on one small list that insertion, look-up and removal count positions from 1, with 0
// meaning not found.
TEST(KELListVal, PositionsRunFromOne) {
  KELListValKELString list{"a", "b"};
  list.InsertAt(1, "first");
  // Position 99 lies past the end, so the text is appended as element 4.
  list.InsertAt(99, "last");
  ASSERT_EQ(list.Size(), 4);
  EXPECT_EQ(list[1], KELString("first"));
  EXPECT_EQ(list[4], KELString("last"));
  EXPECT_EQ(list.Locate("b"), 3);
  EXPECT_EQ(list.Locate("none"), 0);
  EXPECT_FALSE(list.RemovePosition(0));
  EXPECT_FALSE(list.RemovePosition(5));
  EXPECT_EQ(list.RemoveValue("a"), 2);
  EXPECT_EQ(list, (KELListValKELString{"first", "b", "last"}));
}
