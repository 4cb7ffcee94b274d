//===- KELAfrPrefItemSearch.cpp - How an item answers a search ------------===//
#include "KELAfrPrefItem.h"

#include "KELAfrMessageLookup.h"
#include "KELAfrSearchMarks.h"

namespace Marks = KELAfrSearchMarks;

KELUnicodeString KELAfrPrefItem::GetSearchTitle() const {
  KELUnicodeString title = GetTitle();
  if (title == _settingName && !GetResourceFile().IsEmpty())
    title = KELAfrMessageLookup::Get(GetResourceFile(), GetName() + ".Title", title);
  return title;
}

bool KELAfrPrefItem::MatchSearchText(const KELUnicodeString &text) {
  _visibilityBeforeSearch = _visibility;
  if (!_visibility)
    return false;
  bool matched = _controlType == "DialogToolsOptionPage" || Marks::TitleHolds(GetSearchTitle(), text);
  if (!matched && (_controlType == "Radio" || _controlType == "Combo"))
    for (const KELUnicodeString &option : OptionTitles())
      if ((matched = Marks::TitleHolds(option, text)))
        break;
  if (!matched && _controlType == "CustomControl") {
    // A custom control is searched in the texts its view shows; before its
    // page was expanded there is nothing to look at, so it counts as a match.
    matched = !_pageExpanded || Marks::TitleHolds(Marks::CollectTexts(GetModelView()), text);
  }
  if (!matched)
    SetItemVisibility(0);
  else if (Marks::HighlightingOn())
    Marks::WalkLabels(GetModelView(), text, Marks::Mode::Highlight);
  return matched;
}

void KELAfrPrefItem::ClearSearch(const KELUnicodeString &text) {
  if (Marks::HighlightingOn() && _visibility)
    Marks::WalkLabels(GetModelView(), text, Marks::Mode::Clear);
  SetItemVisibility(_visibilityBeforeSearch);
}
