//===- KELAfrPrefItemGroupSearch.cpp - How an item group answers a search -===//
#include "KELAfrPrefItemGroup.h"

#include "KELAfrSearchMarks.h"
#include "KELIAfrPageManagerServices.h"

namespace Marks = KELAfrSearchMarks;

bool KELAfrPrefItemGroup::MatchSearchText(const KELUnicodeString &text) {
  _visibilityBeforeSearch = GetVisibility();
  if (!GetVisibility())
    return false;
  bool childMatched = Marks::MatchEveryChild(*this, text);
  bool titleHolds = Marks::TitleHolds(GetTitle(), text);
  // A framed group whose title holds the text shows all it frames, unmarked.
  if (_border && titleHolds)
    ClearSearch(text);
  bool matched = childMatched || (titleHolds && _border);
  if (!childMatched && !titleHolds) {
    SetVisibility(false);
    return false;
  }
  if (matched && Marks::HighlightingOn())
    Marks::MarkTitleLabel(GetModelView(), GetTitle(), text, Marks::Mode::Highlight);
  return matched;
}

void KELAfrPrefItemGroup::ClearSearch(const KELUnicodeString &text) {
  if (Marks::HighlightingOn() && GetVisibility())
    Marks::MarkTitleLabel(GetModelView(), GetTitle(), text, Marks::Mode::Clear);
  Marks::ClearEveryChild(*this, text);
  SetVisibility(_visibilityBeforeSearch);
}

void KELAfrPrefItemGroup::ComeOutOfSearchContextCB(KELSYPEventArgs &) {
  // The group's name is the tree path of the node it stands for.
  KELString path = GetName();
  path.ReplaceAll("\\", "/");
  if (KELIAfrPageManagerServices *manager = KELIAfrPageManagerServices::GetCurrent())
    manager->LeaveSearchForGroup(path);
}
