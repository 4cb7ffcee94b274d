//===- KELVidGPLabelTest.cpp - Label highlights ---------------------------===//
#include "KELVidGPLabel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
// The text has to be there before a highlight is set, since runs are checked against its length.
KELSmartPtr<KELVidGPLabel> MakeLabel(const char *text) {
  auto label = KELSmartPtr<KELVidGPLabel>::Adopt(new KELVidGPLabel("Title"));
  label->SetText(text);
  return label;
}

// A run to set, the status it should return and the runs the label should then hold; a refused run
// leaves none.
struct HighlightCase {
  int start;
  int length;
  HRESULT status;
  std::vector<KELVidHighlight> kept;
};

// Googletest finds this function through the namespace of the type; without it a failing case
// would be printed as raw bytes.
void PrintTo(const HighlightCase &c, std::ostream *out) { *out << "start" << c.start << "length" << c.length; }

class KELVidGPLabelHighlight : public testing::TestWithParam<HighlightCase> {};

TEST_P(KELVidGPLabelHighlight, KeepsRunsInsideTheText) {
  auto label = MakeLabel("Grid spacing"); // 12 characters
  const HighlightCase &c = GetParam();
  EXPECT_EQ(label->SetHighlight(c.start, c.length), c.status);
  EXPECT_EQ(label->GetHighlights(), c.kept);
}

// A run past the end is shortened: 5 + 50 passes 12, so 12 - 5 = 7 characters remain. Start 11 is
// the last valid one. A negative start or a length of 0 is refused, not adjusted.
INSTANTIATE_TEST_SUITE_P(Runs, KELVidGPLabelHighlight,
                         testing::Values(HighlightCase{0, 4, S_OK, {{0, 4}}}, HighlightCase{5, 7, S_OK, {{5, 7}}},
                                         HighlightCase{5, 50, S_OK, {{5, 7}}}, // cut at the end
                                         HighlightCase{11, 1, S_OK, {{11, 1}}},
                                         HighlightCase{12, 1, E_INVALIDARG, {}}, // starts after the text
                                         HighlightCase{-1, 3, E_INVALIDARG, {}}, HighlightCase{2, 0, E_INVALIDARG, {}}),
                         [](const testing::TestParamInfo<HighlightCase> &info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // index is used, not the values, which can be negative.
                           return "Case" + std::to_string(info.index);
                         });

TEST(KELVidGPLabel, CountsPositionsInCharactersNotBytes) {
  auto label = MakeLabel("Ébauche"); // 7 characters, 8 bytes
  // Position 6 is the last character, so the length of 5 is cut to 1. Counting bytes would keep 2
  // and would also accept the start at 7 below.
  EXPECT_EQ(label->SetHighlight(6, 5), S_OK);
  EXPECT_EQ(label->GetHighlights(), (std::vector<KELVidHighlight>{{6, 1}}));
  EXPECT_EQ(label->SetHighlight(7, 1), E_INVALIDARG);
}

TEST(KELVidGPLabel, ClearAllHighlightRemovesEveryRun) {
  auto label = MakeLabel("Display options");
  ASSERT_EQ(label->SetHighlight(0, 3), S_OK);
  ASSERT_EQ(label->SetHighlight(8, 3), S_OK);
  ASSERT_EQ(label->SetHighlight(0, 3), S_OK); // the same run again is kept once
  EXPECT_EQ(label->GetHighlights().size(), 2u);
  label->ClearAllHighlight();
  EXPECT_TRUE(label->GetHighlights().empty());
}

TEST(KELVidGPLabel, AShorterTextCutsTheRunsItNoLongerHolds) {
  auto label = MakeLabel("Background colour");
  ASSERT_EQ(label->SetHighlight(11, 6), S_OK);
  ASSERT_EQ(label->SetHighlight(0, 4), S_OK);
  // The new text has 8 characters: the run at 11 starts behind its end and is dropped, while the
  // run of 0 to 4 still fits and stays unchanged.
  label->SetText("Backdrop");
  EXPECT_EQ(label->GetHighlights(), (std::vector<KELVidHighlight>{{0, 4}}));
  nlohmann::json snapshot;
  label->WriteSnapshot(snapshot);
  EXPECT_EQ(snapshot["highlights"], nlohmann::json::parse(R"([{"start":0,"length":4}])"));
}
} // namespace
