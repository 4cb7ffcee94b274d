//===- KELAfrMorePreferencesSearch.cpp - How a more-options section answers a search -===//
#include "KELAfrMorePreferences.h"

#include "KELAfrSearchMarks.h"

namespace Marks = KELAfrSearchMarks;

// Records the visibility for ClearSearch to restore. ClearSearch has to run between two searches,
// or a section hidden by the first would be recorded as hidden.
bool KELAfrMorePreferences::MatchSearchText(const KELUnicodeString &text) {
  _visibilityBeforeSearch = GetVisibility();
  if (!GetVisibility())
    return false;
  // Children come before the title, so they are searched even where the title alone would match.
  if (Marks::MatchEveryChild(*this, text))
    return true;
  if (Marks::TitleHolds(GetTitle(), text, /*keepBlanks=*/true))
    return true;
  SetVisibility(false);
  return false;
}

void KELAfrMorePreferences::ClearSearch(const KELUnicodeString &text) {
  Marks::ClearEveryChild(*this, text);
  SetVisibility(_visibilityBeforeSearch != 0);
}
