//===- KELAfrPageInstanceListTest.cpp - The page components a window made -===//
#include "KELAfrPageInstanceList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

/// Checks that the list answers as a plain list holding the same identifiers.
void ExpectSameAs(const KELAfrPageInstanceList &list, const KELListValKELString &plain, int names) {
  ASSERT_EQ(list.Values(), plain);
  EXPECT_EQ(list.Size(), plain.Size());
  EXPECT_EQ(list.IsEmpty(), plain.IsEmpty());
  for (int n = 0; n < names; ++n) {
    KELString name(("Page" + std::to_string(n)).c_str());
    EXPECT_EQ(list.Locate(name), plain.Locate(name)) << name.ConvertToChar();
    EXPECT_EQ(list.Holds(name), plain.Locate(name) != 0) << name.ConvertToChar();
  }
}

// Whatever is appended and removed, in whatever order and however often an
// identifier comes back, the index beside the list answers as a walk of the
// list would.
TEST(KELAfrPageInstanceListTest, AnswersAsTheListItHolds) {
  constexpr int Names = 12;
  std::mt19937 random(14);
  KELAfrPageInstanceList list;
  KELListValKELString plain;
  for (int step = 0; step < 2000; ++step) {
    KELString name(("Page" + std::to_string(random() % Names)).c_str());
    switch (random() % 8) {
    case 0:
    case 1:
    case 2:
      list.Append(name);
      plain.Append(name);
      break;
    case 3:
    case 4:
      EXPECT_EQ(list.RemoveValue(name), plain.RemoveValue(name));
      break;
    case 5:
    case 6: {
      int at = static_cast<int>(random() % static_cast<unsigned>(plain.Size() + 2));
      EXPECT_EQ(list.RemovePosition(at), plain.RemovePosition(at)) << at;
      break;
    }
    default:
      if (random() % 10 == 0) {
        list.RemoveAll();
        plain.RemoveAll();
      }
      break;
    }
    ExpectSameAs(list, plain, Names);
    if (testing::Test::HasFatalFailure())
      return;
  }
}

TEST(KELAfrPageInstanceListTest, ARepeatedIdentifierIsHeldUntilItsLastCopyGoes) {
  KELAfrPageInstanceList list;
  list.Append("A");
  list.Append("B");
  list.Append("A");
  EXPECT_EQ(list.Locate("A"), 1);
  EXPECT_EQ(list.RemoveValue("A"), 1);
  EXPECT_TRUE(list.Holds("A")) << "the second copy stays";
  EXPECT_EQ(list.Locate("A"), 2);
  EXPECT_TRUE(list.RemovePosition(2));
  EXPECT_FALSE(list.Holds("A"));
  EXPECT_EQ(list.Values(), (KELListValKELString{"B"}));
  EXPECT_FALSE(list.RemovePosition(0));
  EXPECT_FALSE(list.RemovePosition(2));
}

} // namespace
