//===- KELVidLayGrid.cpp - A layout of rows and columns -------------------===//
#include "KELVidLayGrid.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

// Turns the children's cells into column widths and row heights, then places the children from
// those. Cells() gives each child a cell, Measure() sizes the tracks to fit the visible children
// and shares out spare space, and Arrange() converts tracks to pixel positions. GetContentSize()
// uses the same measurement without spare space. The stored cells are keyed by widget pointer and
// must follow the child list.
KEL_IMPLEMENT_CLASS(KELVidLayGrid, KELVidLay, "VisualizationBase")

namespace {
/// Makes `tracks[first .. first+span)` hold `needed` pixels (spacing included),
/// widening the last of them.
void Fit(std::vector<int> &tracks, int first, int span, int needed, int spacing) {
  int have = spacing * (span - 1);
  for (int i = first; i < first + span; ++i)
    have += tracks[static_cast<std::size_t>(i)];
  // With tracks 30 and 40, spacing 4 and 90 needed, the span has 74, so the last track grows by 16
  // to 56. Tracks never shrink here.
  if (needed > have)
    tracks[static_cast<std::size_t>(first + span - 1)] += needed - have;
}

/// Shares `extra` pixels equally among the tracks marked in `stretch`.
void Stretch(std::vector<int> &tracks, const std::vector<bool> &stretch, int extra) {
  int count = static_cast<int>(std::count(stretch.begin(), stretch.end(), true));
  if (extra <= 0 || count == 0)
    return;
  // The remainder goes out one pixel at a time from the first marked track: 11 extra pixels over
  // three tracks give 4, 4 and 3, so none are lost.
  int share = extra / count, left = extra % count;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (!stretch[i])
      continue;
    tracks[i] += share + (left > 0 ? 1 : 0);
    left = std::max(0, left - 1);
  }
}

int Total(const std::vector<int> &tracks, int spacing) {
  // Without this check, size() - 1 would wrap around for an unsigned zero.
  if (tracks.empty())
    return 0;
  return std::accumulate(tracks.begin(), tracks.end(), 0) + spacing * static_cast<int>(tracks.size() - 1);
}

int Offset(const std::vector<int> &tracks, int index, int spacing) {
  int offset = 0;
  for (int i = 0; i < index; ++i)
    offset += tracks[static_cast<std::size_t>(i)] + spacing;
  return offset;
}

int Span(const std::vector<int> &tracks, int first, int span, int spacing) {
  // The difference of the offsets includes the gap after the last track, hence the final
  // subtraction: tracks 30 and 40 with spacing 4 give 78 - 0 - 4 = 74.
  return Offset(tracks, first + span, spacing) - Offset(tracks, first, spacing) - spacing;
}
} // namespace

HRESULT KELVidLayGrid::AddWidget(KELVidWidget *widget, const KELVidLayGridConstraints &constraints) {
  if (!widget || widget == this || !constraints.IsValid())
    return E_INVALIDARG;
  AddChild(widget);
  // The cell is stored after AddChild so that, should adding the child trigger OnChildRemoved on
  // this grid, the new entry is not the one erased.
  _cells[widget] = constraints;
  return S_OK;
}

HRESULT KELVidLayGrid::SetConstraints(KELVidWidget *widget, const KELVidLayGridConstraints &constraints) {
  if (!widget || widget->GetParent() != this || !constraints.IsValid())
    return E_INVALIDARG;
  _cells[widget] = constraints;
  return S_OK;
}

KELVidLayGridConstraints KELVidLayGrid::GetConstraints(const KELVidWidget *widget) const {
  // Going through Cells() rather than the map reports the row actually assigned to a child that
  // has no stored constraints.
  for (const auto &[child, cell] : Cells())
    if (child == widget)
      return cell;
  return {};
}

// Drops the entry with the child; otherwise another widget later made at the same address could
// inherit its cell.
void KELVidLayGrid::OnChildRemoved(KELVidWidget &child) { _cells.erase(&child); }

std::vector<std::pair<KELVidWidget *, KELVidLayGridConstraints>> KELVidLayGrid::Cells() const {
  std::vector<std::pair<KELVidWidget *, KELVidLayGridConstraints>> cells;
  int nextRow = 0;
  // Finds the first row below all stored cells. If the lowest one starts at row 0 and spans 2,
  // unconstrained children get rows 2, 3 and so on. These rows are worked out afresh on each call,
  // so they shift when stored cells change.
  for (const auto &[widget, cell] : _cells)
    nextRow = std::max(nextRow, cell.row + cell.rowSpan);
  for (const auto &child : GetChildren()) {
    auto found = _cells.find(child.Get());
    if (found != _cells.end())
      cells.emplace_back(child.Get(), found->second);
    else
      cells.emplace_back(child.Get(), KELVidLayGridConstraints(nextRow++, 0));
  }
  return cells;
}

int KELVidLayGrid::GetRowCount() const {
  int rows = 0;
  for (const auto &[widget, cell] : Cells())
    rows = std::max(rows, cell.row + cell.rowSpan);
  return rows;
}

int KELVidLayGrid::GetColumnCount() const {
  int columns = 0;
  for (const auto &[widget, cell] : Cells())
    columns = std::max(columns, cell.column + cell.columnSpan);
  return columns;
}

KELVidLayGrid::Tracks KELVidLayGrid::Measure(KELVidDimension available) const {
  // Both counts come from Cells(), which keeps every track index used below in range. Hidden
  // children count too, so their tracks exist even if they stay at 0 pixels.
  Tracks tracks{std::vector<int>(static_cast<std::size_t>(GetColumnCount()), 0),
                std::vector<int>(static_cast<std::size_t>(GetRowCount()), 0)};
  std::vector<bool> stretchColumns(tracks.widths.size(), false), stretchRows(tracks.heights.size(), false);
  auto cells = Cells();
  // Single cells first, so that a spanning child only adds what its tracks lack.
  std::stable_sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) {
    // With spacing 4, a column-0 child of 50 and a child of 90 across columns 0 and 1 give widths
    // 50 and 36. Taking the spanning child first would give 50 and 86.
    return a.second.rowSpan * a.second.columnSpan < b.second.rowSpan * b.second.columnSpan;
  });
  for (const auto &[widget, cell] : cells) {
    if (!widget->IsVisible())
      continue;
    KELVidDimension size = widget->GetPreferredSize();
    Fit(tracks.widths, cell.column, cell.columnSpan, size.width, GetSpacing());
    Fit(tracks.heights, cell.row, cell.rowSpan, size.height, GetSpacing());
    // Marks the last spanned track, the same one Fit widens. Stretch values act as on or off, not
    // as weights.
    if (cell.horizontalStretch)
      stretchColumns[static_cast<std::size_t>(cell.column + cell.columnSpan - 1)] = true;
    if (cell.verticalStretch)
      stretchRows[static_cast<std::size_t>(cell.row + cell.rowSpan - 1)] = true;
  }
  // When the available size is smaller than the content, the extra is negative and Stretch leaves
  // the tracks alone, so the grid may exceed the space offered.
  Stretch(tracks.widths, stretchColumns, available.width - Total(tracks.widths, GetSpacing()));
  Stretch(tracks.heights, stretchRows, available.height - Total(tracks.heights, GetSpacing()));
  return tracks;
}

KELVidDimension KELVidLayGrid::GetContentSize() const {
  Tracks tracks = Measure({});
  return {Total(tracks.widths, GetSpacing()), Total(tracks.heights, GetSpacing())};
}

void KELVidLayGrid::Arrange() {
  Tracks tracks = Measure(GetAvailableSize());
  // Hidden children are placed as well, although Measure gave them no room.
  for (const auto &[widget, cell] : Cells()) {
    widget->SetPosition(
        {Offset(tracks.widths, cell.column, GetSpacing()), Offset(tracks.heights, cell.row, GetSpacing())});
    KELVidDimension size = widget->GetPreferredSize();
    // Filling covers the gaps inside a span; without it the child keeps its preferred size at the
    // cell's top left.
    if (cell.horizontalFill)
      size.width = Span(tracks.widths, cell.column, cell.columnSpan, GetSpacing());
    if (cell.verticalFill)
      size.height = Span(tracks.heights, cell.row, cell.rowSpan, GetSpacing());
    widget->SetArrangedSize(size);
  }
  KELVidDimension used{Total(tracks.widths, GetSpacing()), Total(tracks.heights, GetSpacing())};
  SetArrangedSize(used);
}

void KELVidLayGrid::WriteOwnSnapshot(nlohmann::json &out) const {
  out["rows"] = GetRowCount();
  out["columns"] = GetColumnCount();
}

void KELVidLayGrid::DecorateChildSnapshot(const KELVidWidget &child, nlohmann::json &entry) const {
  KELVidLayGridConstraints cell = GetConstraints(&child);
  entry["grid"] = {{"row", cell.row},
                   {"column", cell.column},
                   {"rowSpan", cell.rowSpan},
                   {"columnSpan", cell.columnSpan},
                   {"horizontalStretch", cell.horizontalStretch},
                   {"verticalStretch", cell.verticalStretch},
                   {"horizontalFill", cell.horizontalFill},
                   {"verticalFill", cell.verticalFill}};
}
