//===- KELAfrSearchSession.cpp - A search over the index and its end ------===//
#include "KELAfrSearchSession.h"

#include "KELAfrSearchIndexFiles.h"
#include "KELAfrSearchIndexGrammar.h"
#include "KELPlatformQueries.h"

#include <cstdio>

namespace {
/// The active path of the full-result view, which is no page to go back to.
constexpr const char *fullResultPath = "ShowFullSearchResult";
} // namespace

// Runs a search over the loaded index and drives the window through its host. The text is
// normalised, then folded into a key, and the records holding that key give the hits; an empty
// text ends a running search instead and returns to the page remembered. The options are applied
// before anything is presented or filtered, because the later steps read the settings they
// produce.
void KELAfrSearchSession::SearchIndex(const KELUnicodeString &text, KELListValKELUnicodeString &results) {
  if (!_IsSearchActive && text.IsEmpty())
    return;
  if (!_IsSearchActive)
    _host.RecordExpandStateOfPagesBeforeSearch();
  ApplyOptions();
  if (_IsSearchActive && text == _SearchText) {
    _host.PresentSearchResult();
    return;
  }
  InstallTreeFilters();
  _host.RestorePageContent();
  if (text.IsEmpty()) {
    EndSearch();
    return;
  }
  _SearchText = NormalisedText(text);
  KELUnicodeString key = _SearchText;
  // Only the copy is folded; _SearchText keeps its accents for GetSearchState.
  _folding.Current().Fold(key);
  if (!LoadIndex())
    return;
  RunOverRecords(text, key, results);
  _host.SetBusyCursor();
  _IsSearchActive = 1;
  // A search started from the full-result view leaves the path remembered earlier in place.
  if (KELString active = _host.GetActivePath(); active != fullResultPath)
    _PathBeforeSearch = active;
  _host.PresentSearchResult();
}

int KELAfrSearchSession::GetSearchState(KELUnicodeString &text) const {
  text = _SearchText;
  return _IsSearchActive;
}

// Uses the function that makes index titles, so that both sides of the comparison take the same
// form.
KELUnicodeString KELAfrSearchSession::NormalisedText(const KELUnicodeString &text) {
  return KELAfrSearchIndexGrammar::IndexTitle(text, KELAfrSearchIndexEntryKind::Item);
}

void KELAfrSearchSession::ApplyOptions() {
  _host.SetSearchSettings(_host.ReadSearchOptions().ApplyTo(_host.GetSearchSettings()));
}

void KELAfrSearchSession::InstallTreeFilters() {
  if (_host.GetSearchSettings().treeFilteringOff)
    return;
  _host.ShowAllTreeNodes();
  _host.InstallTreeFilterProxy("AllPreferences");
  _host.InstallTreeFilterProxy("MainPreferences");
}

void KELAfrSearchSession::EndSearch() {
  _IsSearchActive = 0;
  _SearchText = KELUnicodeString();
  if (_PathBeforeSearch.IsEmpty())
    return;
  // Rewrites the member itself, so both host calls below get the path with forward slashes.
  _PathBeforeSearch.ReplaceAll("\\", "/");
  _host.SetSelected(_PathBeforeSearch);
  _host.RestoreExpandStateOfPagesBeforeSearch(_PathBeforeSearch);
}

bool KELAfrSearchSession::LoadIndex() {
  // Tested here as well so that the index file is not located again for each search.
  if (_records.IsLoaded())
    return true;
  return SUCCEEDED(_records.LoadOnce(KELAfrSearchIndexFiles::LocateIndexFileForReading()));
}

void KELAfrSearchSession::RunOverRecords(const KELUnicodeString &text, const KELUnicodeString &key,
                                         KELListValKELUnicodeString &results) {
  std::printf("\n ***** Search Start : %s***********", text.ConvertToChar().ConvertToChar());
  _LastHits = KELAfrSearchHits();
  int pathNumber = 1;
  _records.CollectHits(key.ConvertToUTF8(), _LastHits, KELDevelopmentStage(0) != 0, pathNumber);
  std::printf("\n ***** Search End ***********");
  std::fflush(stdout);
  const KELListValKELUnicodeString hits = _LastHits.InResultOrder();
  // With two matches in page A and one in page B, `results` grows by three paths while
  // _SearchResultPaths holds two. `results` is appended to, whereas the members are replaced.
  results.Append(hits);
  _SearchResultPaths = KELAfrSearchHits::WithoutDuplicates(hits);
}
