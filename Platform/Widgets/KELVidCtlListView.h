//===- KELVidCtlListView.h - A list of selectable rows ----------*- C++ -*-===//
#pragma once

#include "KELVidCtl.h"

/// A list of text rows of which the user selects one. With uniform item
/// sizes every row takes the height of the first row, which spares measuring
/// each row; otherwise each row is as high as its own text.
///
/// User input: "SelectionChanged" with the row position (1 to the row count,
/// or 0 to clear the selection). Reported event: "SelectionChanged" with the
/// position, when it changed.
class KELVidCtlListView : public KELVidCtl {
  KEL_DECLARE_CLASS(KELVidCtlListView)
public:
  static constexpr const char *SelectionChangedEvent = "SelectionChanged";
  /// Pixels above and below the text of a row.
  static constexpr int RowPadding = 2;

  explicit KELVidCtlListView(KELString name = KELString()) : KELVidCtl(std::move(name)) {}
  KELVidCtlListView(KELVidWidget *parent, KELString name) : KELVidCtl(parent, std::move(name)) {}

  /// Replaces the rows; the selection is cleared.
  void SetItems(const KELListValKELUnicodeString &items);
  const KELListValKELUnicodeString &GetItems() const { return _items; }
  void AddItem(const KELUnicodeString &item) { _items.Append(item); }

  void SetUniformItemSizes(int uniform) { _uniformItemSizes = uniform != 0; }
  int GetUniformItemSizes() const { return _uniformItemSizes ? 1 : 0; }

  /// Position of the selected row (1-based), 0 when none.
  int GetSelectedRow() const { return _selectedRow; }
  /// Selects from the program (nothing reported); E_INVALIDARG outside 0 to the row count.
  HRESULT SetSelectedRow(int row);

  /// The height of each row, top to bottom.
  std::vector<int> GetRowHeights() const;

protected:
  ~KELVidCtlListView() override = default;
  HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value) override;
  KELVidDimension GetContentSize() const override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  KELListValKELUnicodeString _items;
  bool _uniformItemSizes = false;
  int _selectedRow = 0;
};
