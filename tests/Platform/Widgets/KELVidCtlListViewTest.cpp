//===- KELVidCtlListViewTest.cpp - List rows, sizes and selection ---------===//
#include "KELVidCtlListView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
// The second row holds a line break so that its own height differs from that of the other two.
KELSmartPtr<KELVidCtlListView> MakeList() {
  auto list = KELSmartPtr<KELVidCtlListView>::Adopt(new KELVidCtlListView("Results"));
  list->SetItems({"General", "Display\nColours and fonts", "Grid"});
  return list;
}

TEST(KELVidCtlListView, UniformItemSizesGiveEveryRowTheFirstRowsHeight) {
  auto list = MakeList();
  // Kept as the reference: switching uniform sizes off again must bring back exactly these
  // heights.
  std::vector<int> own = list->GetRowHeights();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_GT(own[1], own[0]); // two lines are higher than one
  EXPECT_EQ(own[2], own[0]);
  list->SetUniformItemSizes(1);
  EXPECT_EQ(list->GetUniformItemSizes(), 1);
  EXPECT_EQ(list->GetRowHeights(), std::vector<int>(3, own[0]));
  list->SetUniformItemSizes(0);
  EXPECT_EQ(list->GetRowHeights(), own);
}

TEST(KELVidCtlListView, SelectionTakesRowPositionsAndReportsChanges) {
  auto list = MakeList();
  std::vector<std::string> reported;
  list->AddCallback(KELVidCtlListView::SelectionChangedEvent,
                    [&](KELVidWidget &, const KELString &, const KELUnicodeString &value) {
                      reported.push_back(value.ConvertToUTF8());
                    });
  // Positions count from 1, and 0 means that no row is selected. Choosing row 2 twice is accepted
  // both times but reported once.
  EXPECT_EQ(list->HandleUserInput(KELVidCtlListView::SelectionChangedEvent, "2"), S_OK);
  EXPECT_EQ(list->HandleUserInput(KELVidCtlListView::SelectionChangedEvent, "2"), S_OK);
  // Just past the last of three rows, negative, a word, empty, and a number with trailing
  // characters: the whole text has to be a valid position.
  for (const char *bad : {"4", "-1", "two", "", "1x"})
    EXPECT_EQ(list->HandleUserInput(KELVidCtlListView::SelectionChangedEvent, bad), E_INVALIDARG) << bad;
  EXPECT_EQ(list->GetSelectedRow(), 2);
  EXPECT_EQ(list->HandleUserInput(KELVidCtlListView::SelectionChangedEvent, "0"), S_OK);
  // Clearing the selection counts as a change and is reported as "0".
  EXPECT_EQ(reported, (std::vector<std::string>{"2", "0"}));
}

TEST(KELVidCtlListView, NewItemsClearTheSelection) {
  auto list = MakeList();
  ASSERT_EQ(list->SetSelectedRow(3), S_OK);
  // The old position 3 would lie outside the new list of one row, so the selection falls back to
  // 0.
  list->SetItems({"Only"});
  EXPECT_EQ(list->GetSelectedRow(), 0);
  nlohmann::json snapshot;
  list->WriteSnapshot(snapshot);
  EXPECT_EQ(snapshot["items"], nlohmann::json::array({"Only"}));
  EXPECT_EQ(snapshot["selectedRow"], 0);
}
} // namespace
