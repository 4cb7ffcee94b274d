//===- KELPrefsFrameAnswerView.h - The widget tree as an answer carries it -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

class KELVidWidget;

/// The window's widget tree as the answers carry it. The browser draws the
/// window from the components and their controls; of the widgets it reads
/// only the page views' expand state, the search strip's widgets, the labels
/// a search highlighted and the widgets of an older option page. Each widget
/// keeps its "name", "class" and "children", and of the keys the browser reads
/// only those that differ from the value it takes for a key left out:
///
///   "text" ""   "visible" true   "enabled" true   "highlights" []
///   "checkState" 0   "placeHolderText" ""   "buttonType" (kept when written)
///   "properties": only "ViewTemplate", "Expanded" and "PlaceHolder"
///
/// Sizes, positions and every other key are left out. A key that goes back
/// to the value taken for its absence is dropped by the next patch, so the
/// browser still sees the change.
///
/// A folded page's view draws nothing but its header: its items' widgets are
/// no part of an answer (KELPrefsFrameCollapsedPages).
class KELPrefsFrameAnswerView {
public:
  /// Turns the widget snapshot `view` and its children into that form, in place.
  static void Compact(nlohmann::json &view);
  /// Writes the shown widget tree of `view` in that form, a page view that is
  /// not unfolded (its "Expanded" neither "1" nor "true") without its
  /// children: what Compact makes of the shown snapshot with those children
  /// emptied, without writing the folded pages' widgets first.
  static void Write(const KELVidWidget &view, nlohmann::json &out);
};
