//===- KELCAfrPreferencePageSearch.cpp - How a page answers a search ------===//
#include "KELCAfrPreferencePage.h"

#include "KELAfrSearchMarks.h"
#include "KELIAfrPageManagerServices.h"

namespace Marks = KELAfrSearchMarks;

// Filters a page for a search text and takes the filter back. The flag `_highlightApplied` joins
// the steps: SearchInPage sets it, SearchWhileActive passes over a page that has it, and
// ClearSearch resets it. Leaving the search from a page clears the marks and refreshes the values
// before the manager is told.
bool KELCAfrPreferencePage::SearchInPage(const KELUnicodeString &searchText) {
  SetSearchStatus(true);
  KELUnicodeString text = searchText.Stripped().Lowered();
  bool childMatched = Marks::MatchEveryChild(*this, text);
  _highlightApplied = true;
  if (childMatched || Marks::TitleHolds(GetTitle(), text))
    return true;
  SetVisibility(false);
  return false;
}

void KELCAfrPreferencePage::ClearSearch(const KELUnicodeString &text) {
  // A page that no search marked keeps its visibility, even when it was hidden for another reason.
  if (!_highlightApplied)
    return;
  SetSearchStatus(false);
  Marks::ClearEveryChild(*this, text);
  SetVisibility(true);
  _highlightApplied = false;
}

void KELCAfrPreferencePage::SearchWhileActive() {
  KELIAfrPageManagerServices *manager = KELIAfrPageManagerServices::GetCurrent();
  KELUnicodeString text;
  if (_highlightApplied || !manager || manager->GetSearchState(text) != 1)
    return;
  SearchInPage(text.Lowered());
}

void KELCAfrPreferencePage::ComeOutOfSearchContextCB(KELSYPEventArgs &) {
  KELString path = _pageFilePath.ConvertToChar();
  // LeaveSearchForPage takes a "/"-separated path.
  path.ReplaceAll("\\", "/");
  ClearSearch(KELUnicodeString());
  RefreshFromRepository();
  if (KELIAfrPageManagerServices *manager = KELIAfrPageManagerServices::GetCurrent())
    manager->LeaveSearchForPage(path);
}
