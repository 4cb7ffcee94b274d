//===- KELVidLayGridConstraints.h - The cell of a grid child ----*- C++ -*-===//
#pragma once

/// Where a widget sits in a grid layout: its first row and column, how many
/// rows and columns it spans, whether its column and row take a share of
/// extra space (stretch), and whether the widget fills its cell across and
/// down (fill; otherwise it keeps its preferred size at the cell's top left).
struct KELVidLayGridConstraints {
  int row = 0;
  int column = 0;
  int rowSpan = 1;
  int columnSpan = 1;
  int horizontalStretch = 0;
  int verticalStretch = 0;
  int horizontalFill = 0;
  int verticalFill = 0;

  KELVidLayGridConstraints() = default;
  KELVidLayGridConstraints(int rowIndex, int columnIndex, int rows = 1, int columns = 1, int stretchAcross = 0,
                           int stretchDown = 0, int fillAcross = 0, int fillDown = 0)
      : row(rowIndex), column(columnIndex), rowSpan(rows), columnSpan(columns), horizontalStretch(stretchAcross),
        verticalStretch(stretchDown), horizontalFill(fillAcross), verticalFill(fillDown) {}
  bool operator==(const KELVidLayGridConstraints &) const = default;
  /// A cell needs a row and a column of 0 or more and spans of 1 or more.
  bool IsValid() const { return row >= 0 && column >= 0 && rowSpan >= 1 && columnSpan >= 1; }
};
