//===- KELVidLayoutTest.cpp - Grid and flow layouts -----------------------===//
#include "KELVidLayFlow.h"
#include "KELVidLayGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
/// A widget of a fixed size, added to `grid` at `cell`.
KELVidWidget *Cell(KELVidLayGrid &grid, const char *name, KELVidDimension size, KELVidLayGridConstraints cell) {
  auto widget = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(name));
  widget->SetDimension(size);
  EXPECT_EQ(grid.AddWidget(widget.Get(), cell), S_OK);
  // The local reference ends here, but the grid holds the child, so the returned pointer stays
  // valid as long as the widget remains in the grid.
  return widget.Get();
}

class KELVidLayGridTest : public testing::Test {
protected:
  KELSmartPtr<KELVidLayGrid> grid = KELSmartPtr<KELVidLayGrid>::Adopt(new KELVidLayGrid("Grid"));
};

TEST_F(KELVidLayGridTest, ColumnsTakeTheirWidestChildAndRowsTheirHighest) {
  KELVidWidget *label = Cell(*grid, "Label", {80, 20}, {0, 0});
  KELVidWidget *field = Cell(*grid, "Field", {100, 21}, {0, 1});
  KELVidWidget *longLabel = Cell(*grid, "LongLabel", {120, 30}, {1, 0});
  KELVidWidget *small = Cell(*grid, "Small", {10, 10}, {1, 1});
  // Positions and arranged sizes are read only after this call, which works them out from the
  // children's sizes.
  grid->Arrange();
  EXPECT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetColumnCount(), 2);
  // Column 0 is 120 wide, row 0 is 21 high; spacing 4.
  EXPECT_EQ(label->GetPosition(), (KELVidPosition{0, 0}));
  // Column 1 starts at max(80, 120) + 4 = 124, and row 1 at max(20, 21) + 4 = 25.
  EXPECT_EQ(field->GetPosition(), (KELVidPosition{124, 0}));
  EXPECT_EQ(longLabel->GetPosition(), (KELVidPosition{0, 25}));
  EXPECT_EQ(small->GetPosition(), (KELVidPosition{124, 25}));
  // Spacing lies between cells, not around them: 120 + 4 + 100 = 224 wide and 21 + 4 + 30 = 55
  // high.
  EXPECT_EQ(grid->GetArrangedSize(), (KELVidDimension{224, 55}));
  EXPECT_EQ(small->GetArrangedSize(), (KELVidDimension{10, 10})); // no fill: keeps its size
}

TEST_F(KELVidLayGridTest, ASpanningChildWidensTheLastColumnItSpans) {
  Cell(*grid, "A", {50, 10}, {0, 0});
  Cell(*grid, "B", {50, 10}, {0, 1});
  // Starts in row 1, column 0 and spans two columns, with horizontal fill and no stretch.
  KELVidWidget *wide = Cell(*grid, "Wide", {150, 10}, {1, 0, 1, 2, 0, 0, 1, 0});
  // Sits in column 2, so its x position shows how wide the columns before it became: 50 + 4 + 96 +
  // 4 = 204.
  KELVidWidget *after = Cell(*grid, "After", {5, 5}, {0, 2});
  grid->Arrange();
  // 50 + 4 + x = 150 makes column 1 96 wide.
  EXPECT_EQ(after->GetPosition().x, 50 + 4 + 96 + 4);
  EXPECT_EQ(wide->GetArrangedSize(), (KELVidDimension{150, 10}));
}

TEST_F(KELVidLayGridTest, ExtraSpaceGoesToStretchingColumnsAndFillsCells) {
  KELVidWidget *fixed = Cell(*grid, "Fixed", {40, 10}, {0, 0});
  // Column 1 stretches horizontally only, while the widget fills its cell in both directions.
  KELVidWidget *stretching = Cell(*grid, "Stretching", {40, 10}, {0, 1, 1, 1, 1, 0, 1, 1});
  // The columns need 40 + 4 + 40 = 84 of the 200. The other 116 all go to the stretching column,
  // which becomes 40 + 116 = 156 wide.
  grid->SetDimension({200, 50});
  grid->Arrange();
  EXPECT_EQ(fixed->GetArrangedSize(), (KELVidDimension{40, 10}));
  EXPECT_EQ(stretching->GetPosition().x, 44);
  EXPECT_EQ(stretching->GetArrangedSize(), (KELVidDimension{156, 10})); // no vertical stretch: row stays 10
}

TEST_F(KELVidLayGridTest, ChildrenWithoutConstraintsFillTheNextRows) {
  Cell(*grid, "Title", {30, 10}, {0, 0, 1, 2});
  // Giving the grid as parent adds the child without a cell, so it gets the first row below those
  // in use: 1 after the title, then 2.
  auto first = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(grid.Get(), "First"));
  auto second = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(grid.Get(), "Second"));
  EXPECT_EQ(grid->GetConstraints(first.Get()).row, 1);
  EXPECT_EQ(grid->GetConstraints(second.Get()).row, 2);
  EXPECT_EQ(grid->GetRowCount(), 3);
}

TEST_F(KELVidLayGridTest, RefusesInvalidCellsAndForgetsRemovedChildren) {
  auto widget = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("W"));
  // A negative row, a negative column, a row span of 0 and a column span of 0: each is enough to
  // refuse the cell.
  for (KELVidLayGridConstraints bad : {KELVidLayGridConstraints(-1, 0), KELVidLayGridConstraints(0, -2),
                                       KELVidLayGridConstraints(0, 0, 0, 1), KELVidLayGridConstraints(0, 0, 1, 0)})
    EXPECT_EQ(grid->AddWidget(widget.Get(), bad), E_INVALIDARG);
  // A refused cell must not leave the widget behind as a child.
  EXPECT_TRUE(grid->GetChildren().empty());
  EXPECT_EQ(grid->SetConstraints(widget.Get(), {0, 0}), E_INVALIDARG); // not a child
  ASSERT_EQ(grid->AddWidget(widget.Get(), {5, 3}), S_OK);
  // The count follows the last row in use, 5 + 1 = 6, and includes the empty rows above it.
  EXPECT_EQ(grid->GetRowCount(), 6);
  grid->RemoveChild(widget.Get());
  // The cell goes together with the child; a cell left behind would keep the count at 6.
  EXPECT_EQ(grid->GetRowCount(), 0);
}

TEST_F(KELVidLayGridTest, TheSnapshotGivesEachChildItsCell) {
  Cell(*grid, "Container", {10, 10}, {0, 0, 1, 1, 1, 0, 1, 1});
  nlohmann::json snapshot;
  grid->WriteSnapshot(snapshot);
  EXPECT_EQ(snapshot["rows"], 1);
  // The cell is written into the child's own entry, under "grid".
  const nlohmann::json &cell = snapshot["children"][0]["grid"];
  EXPECT_EQ(cell["row"], 0);
  EXPECT_EQ(cell["columnSpan"], 1);
  EXPECT_EQ(cell["horizontalStretch"], 1);
  EXPECT_EQ(cell["verticalStretch"], 0);
  EXPECT_EQ(cell["verticalFill"], 1);
}

TEST(KELVidLayFlow, WrapsWhenTheNextChildPassesTheWidth) {
  auto flow = KELSmartPtr<KELVidLayFlow>::Adopt(new KELVidLayFlow("Flow"));
  std::vector<KELSmartPtr<KELVidWidget>> items;
  // The heights differ so that the second row's position shows which child set the height of the
  // first.
  for (int height : {10, 14, 12}) {
    items.push_back(KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(flow.Get(), "Item")));
    items.back()->SetDimension({40, height});
  }
  // Two children need 40 + 4 + 40 = 84 and fit in 90; a third would need 128 and moves to the next
  // row.
  flow->SetDimension({90, 0});
  flow->Arrange();
  EXPECT_EQ(items[0]->GetPosition(), (KELVidPosition{0, 0}));
  EXPECT_EQ(items[1]->GetPosition(), (KELVidPosition{44, 0}));
  EXPECT_EQ(items[2]->GetPosition(), (KELVidPosition{0, 18})); // below the higher of the first row
  // The width stays at the given 90, not the 84 in use, while the height grows from 0 to 14 + 4 +
  // 12 = 30.
  EXPECT_EQ(flow->GetArrangedSize(), (KELVidDimension{90, 30}));
}

TEST(KELVidLayout, AWidgetWithALayoutIsAsLargeAsItsArrangement) {
  auto panel = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Panel"));
  auto grid = KELSmartPtr<KELVidLayGrid>::Adopt(new KELVidLayGrid("Grid"));
  // The grid is still empty here; children added to it later count towards the panel's size too.
  panel->SetLayout(grid.Get());
  Cell(*grid, "A", {30, 12}, {0, 0});
  Cell(*grid, "B", {30, 12}, {1, 0});
  // No Arrange call is needed before asking. The two rows give 12 + 4 + 12 = 28.
  EXPECT_EQ(panel->GetPreferredSize(), (KELVidDimension{30, 28}));
  // The minimum is larger than the arrangement in both directions and therefore replaces it.
  panel->SetMinimumSize({435.0f, 485.0f});
  EXPECT_EQ(panel->GetPreferredSize(), (KELVidDimension{435, 485}));
  panel->SetLayout(nullptr);
  // The layout was the panel's only child, so taking it away must also remove it from the
  // children.
  EXPECT_TRUE(panel->GetChildren().empty());
  EXPECT_EQ(panel->GetLayout(), nullptr);
}
} // namespace
