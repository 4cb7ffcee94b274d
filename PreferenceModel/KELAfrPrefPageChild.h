//===- KELAfrPrefPageChild.h - The passes a page makes over its children -*- C++ -*-===//
#pragma once

#include "KELUnicodeString.h"

/// The operations that the page (and every container below it) calls on each
/// of its direct children, in order, one pass per purpose. Items, item groups
/// and more-options sections implement them; a container passes each on to
/// its own children.
class KELAfrPrefPageChild {
public:
  /// Looks the child's icon up in its resource file.
  virtual void LookUpIcon() = 0;
  /// Containers give their own items a common label width; an item, whose
  /// width the page sets, has nothing of its own to align.
  virtual void AlignLabels() = 0;
  /// Tells bound views that the child's value is ready to show.
  virtual void FinishView() = 0;
  /// Makes the child's controls read their settings again.
  virtual void RefreshFromRepository() = 0;
  /// Resets the child's settings to their administrator values.
  virtual void ResetToAdminValue() = 0;
  /// True when the child, or something inside it, holds `text` (lower-cased,
  /// without blanks); a child that does not hides itself until ClearSearch.
  virtual bool MatchSearchText(const KELUnicodeString &text) = 0;
  /// Takes back the highlights and the hiding of the last MatchSearchText.
  virtual void ClearSearch(const KELUnicodeString &text) = 0;

protected:
  ~KELAfrPrefPageChild() = default;
};
