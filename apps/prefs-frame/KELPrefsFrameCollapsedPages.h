//===- KELPrefsFrameCollapsedPages.h - Content of folded pages left out -*- C++ -*-===//
#pragma once

#include "KELCAfrComponent.h"

#include <nlohmann/json.hpp>

/// Leaves the content of the folded pages out of a shown snapshot. The
/// browser draws a folded page as its header alone: its items, their views
/// and their controls are drawn only once the page is unfolded, and the
/// answer to the unfold brings them. A page is folded as the browser reads
/// it: the page view named after the page's model (or the page) does not
/// say "Expanded" "1" or "true". A page that failed to load is no page here.
class KELPrefsFrameCollapsedPages {
public:
  /// Empties, in `snapshot` ({"component", "view", "controls"}), the children
  /// of each shown folded page and of its page view, and drops the controls
  /// of the items below it.
  static void LeaveOut(nlohmann::json &snapshot);
  /// What the components' shown snapshot writes of each shown component's
  /// children so that LeaveOut finds no item there to empty: a folded page's
  /// left out, an unfolded page's or a page's that failed to load written
  /// whole, any other component's asked in turn. `view` is the snapshot's
  /// "view" as LeaveOut reads it (the choice keeps what it needs of it).
  static KELCAfrComponent::SnapshotChildrenChoice ChildrenChoice(const nlohmann::json &view);
};
