//===- KELAfrSearchIndexCheck.cpp - Every title a page shows is found by searching it -===//
#include "KELAfrSearchIndexCheck.h"

#include "KELAfrAccentFolding.h"
#include "KELAfrMorePreferences.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrSearchIndexRecords.h"
#include "KELAfrSearchSession.h"
#include "KELCAfrPreferencePage.h"
#include "KELSmartPtr.h"

#include <algorithm>

namespace {
// Gathers the titles shown on pages while those pages are built, then looks each one up in a
// written index to see whether it leads back to its page. The two phases share just the list of
// shown titles, so the pages must be collected before Unfound is called.
bool Holds(const KELListValKELUnicodeString &paths, const KELUnicodeString &path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}
} // namespace

void KELAfrSearchIndexCheck::CollectFrom(const KELString &systemPath, KELCAfrPreferencePage &page) {
  Note(systemPath, page.GetTitle());
  CollectBelow(systemPath, page);
}

// A hidden child is skipped with everything below it. The recursion passes the page's path on
// unchanged, so a title nested in several groups still counts for its page.
void KELAfrSearchIndexCheck::CollectBelow(const KELString &systemPath, const KELAfrModelBase &container) {
  for (const auto &child : std::vector<KELSmartPtr<KELAfrModelBase>>(container.GetChildren())) {
    if (!child->GetVisibility())
      continue;
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get())) {
      if (item->GetItemVisibility())
        Note(systemPath, item->GetTitle());
    } else if (dynamic_cast<KELAfrPrefItemGroup *>(child.Get()) || dynamic_cast<KELAfrMorePreferences *>(child.Get())) {
      Note(systemPath, child->GetTitle());
      CollectBelow(systemPath, *child);
    }
  }
}

void KELAfrSearchIndexCheck::Note(const KELString &systemPath, const KELUnicodeString &title) {
  // A search for blanks alone ends a search rather than run one.
  if (!KELAfrSearchSession::NormalisedText(title).IsEmpty())
    _shown.push_back({systemPath, title});
}

std::vector<KELAfrSearchIndexCheck::ShownTitle> KELAfrSearchIndexCheck::Unfound(const KELString &indexPath,
                                                                                const KELString &language) const {
  // The records and the search keys share one folding object.
  const KELAfrAccentFolding folding(language);
  KELAfrSearchIndexRecords records(folding);
  // When the index cannot be loaded, every noted title is returned as unfound.
  std::vector<ShownTitle> unfound;
  if (FAILED(records.LoadOnce(indexPath)))
    return _shown;
  for (const ShownTitle &shown : _shown) {
    KELUnicodeString key = KELAfrSearchSession::NormalisedText(shown.title);
    folding.Fold(key);
    // Fresh for each title, so that hits of an earlier title cannot vouch for this one.
    KELAfrSearchHits hits;
    int pathNumber = 1;
    records.CollectHits(key.ConvertToUTF8(), hits, false, pathNumber);
    const KELUnicodeString page(shown.systemPath);
    if (!Holds(hits.pages, page) && !Holds(hits.groups, page) && !Holds(hits.items, page))
      unfound.push_back(shown);
  }
  return unfound;
}
