//===- KELVidCtlListView.cpp - A list of selectable rows ------------------===//
#include "KELVidCtlListView.h"

#include "KELVidTextUtilities.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

// Keeps text rows and one selected position, and measures the rows for layout and snapshot.
// Positions count from 1, with 0 for no selection. User input is parsed and then goes through
// SetSelectedRow, the same range check the program uses, before a change is reported.
KEL_IMPLEMENT_CLASS(KELVidCtlListView, KELVidCtl, "VisualizationBase")

namespace {
// A text 14.2 high gives 15 + 2 * 2 = 19.
int TextHeight(const KELUnicodeString &text) {
  return static_cast<int>(std::ceil(KELVidTextUtilities::GetDefaultStringSize(text).y)) +
         2 * KELVidCtlListView::RowPadding;
}
} // namespace

void KELVidCtlListView::SetItems(const KELListValKELUnicodeString &items) {
  _items = items;
  // An old position could lie beyond the end of the new rows.
  _selectedRow = 0;
}

HRESULT KELVidCtlListView::SetSelectedRow(int row) {
  // With three rows, 0 to 3 pass and 4 is refused.
  if (row < 0 || row > _items.Size())
    return E_INVALIDARG;
  _selectedRow = row;
  return S_OK;
}

std::vector<int> KELVidCtlListView::GetRowHeights() const {
  std::vector<int> heights;
  for (const auto &item : _items)
    heights.push_back(_uniformItemSizes && !heights.empty() ? heights.front() : TextHeight(item));
  return heights;
}

HRESULT KELVidCtlListView::OnUserInput(const KELString &eventId, const KELUnicodeString &value) {
  if (eventId != SelectionChangedEvent)
    return S_FALSE;
  const std::string &text = value.ConvertToUTF8();
  int row = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
  int previous = _selectedRow;
  // The whole text must be a number: "2x" stops before its end and an empty text fails to parse.
  // SetSelectedRow comes last in the test, so malformed input never reaches it and the selection
  // stays as it was.
  if (error != std::errc() || end != text.data() + text.size() || FAILED(SetSelectedRow(row)))
    return E_INVALIDARG;
  if (row != previous)
    DispatchCallbacks(SelectionChangedEvent, value);
  return S_OK;
}

KELVidDimension KELVidCtlListView::GetContentSize() const {
  int width = 0;
  for (const auto &item : _items)
    width = std::max(width, static_cast<int>(std::ceil(KELVidTextUtilities::GetDefaultStringSize(item).x)));
  auto heights = GetRowHeights();
  int height = 0;
  for (int rowHeight : heights)
    height += rowHeight;
  return {width + 2 * RowPadding, height};
}

void KELVidCtlListView::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtl::WriteOwnSnapshot(out);
  nlohmann::json items = nlohmann::json::array();
  for (const auto &item : _items)
    items.push_back(item.ConvertToUTF8());
  out["items"] = std::move(items);
  out["rowHeights"] = GetRowHeights();
  out["uniformItemSizes"] = _uniformItemSizes;
  out["selectedRow"] = _selectedRow;
}
