//===- KELVidLayGrid.h - A layout of rows and columns -----------*- C++ -*-===//
#pragma once

#include "KELVidLay.h"
#include "KELVidLayGridConstraints.h"

#include <map>
#include <vector>

/// Places its children in the cells of a grid. A column is as wide as the
/// widest child that sits in it alone, a row as high as its highest child; a
/// child spanning several columns or rows widens the last of them when it
/// needs more. When the space to arrange in (GetAvailableSize) is larger
/// than that, the extra space goes in equal shares to the stretching columns
/// and rows. A child
/// added without constraints goes to column 0 of a new last row.
class KELVidLayGrid : public KELVidLay {
  KEL_DECLARE_CLASS(KELVidLayGrid)
public:
  explicit KELVidLayGrid(KELString name = KELString()) : KELVidLay(std::move(name)) {}
  KELVidLayGrid(KELVidWidget *parent, KELString name) : KELVidLay(parent, std::move(name)) {}

  /// Adds `widget` (or moves it) to the cell `constraints`; invalid
  /// constraints give E_INVALIDARG and add nothing.
  HRESULT AddWidget(KELVidWidget *widget, const KELVidLayGridConstraints &constraints);
  /// Changes the cell of a child; E_INVALIDARG for a non-child or invalid constraints.
  HRESULT SetConstraints(KELVidWidget *widget, const KELVidLayGridConstraints &constraints);
  /// The cell of a child (a default cell for a widget that is no child).
  KELVidLayGridConstraints GetConstraints(const KELVidWidget *widget) const;

  int GetRowCount() const;
  int GetColumnCount() const;

  void Arrange() override;

protected:
  ~KELVidLayGrid() override = default;
  KELVidDimension GetContentSize() const override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;
  void DecorateChildSnapshot(const KELVidWidget &child, nlohmann::json &entry) const override;
  void OnChildRemoved(KELVidWidget &child) override;

private:
  struct Tracks {
    std::vector<int> widths;
    std::vector<int> heights;
  };
  /// Column widths and row heights for the layout's dimension.
  Tracks Measure(KELVidDimension available) const;
  /// Every child with its cell; children without constraints take column 0
  /// of the rows after the last constrained row, in child order.
  std::vector<std::pair<KELVidWidget *, KELVidLayGridConstraints>> Cells() const;

  std::map<const KELVidWidget *, KELVidLayGridConstraints> _cells;
};
