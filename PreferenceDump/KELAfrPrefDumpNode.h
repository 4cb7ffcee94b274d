//===- KELAfrPrefDumpNode.h - One node of a page, as a dump sees it -*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <vector>

/// The kinds of node a dump tells apart. Any other node of a page is
/// written as nothing, and its children are not visited.
enum class KELAfrPrefDumpNodeKind {
  Item,        ///< a preference item: one line (or a combo's block)
  ItemGroup,   ///< "<ItemGrp>" around its children
  MoreOptions, ///< "<More>" around its children
  Other,
};

/// What a dump needs of one child of a page, group or section: filled from
/// the model by its owner, so that the writer sees plain values only. The
/// texts are taken as they stand; the writer applies the quote and path
/// rules.
struct KELAfrPrefDumpNode {
  KELAfrPrefDumpNodeKind kind = KELAfrPrefDumpNodeKind::Item;
  /// An item's setting name.
  KELString name;
  /// An item's value text; empty for an item without a control.
  KELString value;
  /// An item's displayed title.
  KELUnicodeString title;
  /// An item's control type ("Combo", "FileChooser", "FolderChooser", ...).
  KELString controlType;
  /// The item's enable flag, 0 or 1.
  int sensitivity = 1;
  /// The item's visibility.
  int visibility = 1;
  /// The texts of a combo's choices, in order.
  KELListValKELUnicodeString choices;
  /// The content of a group or section, in order.
  std::vector<KELAfrPrefDumpNode> children;
};
