//===- KELAfrSearchSession.h - A search over the index and its end -*- C++ -*-===//
#pragma once

#include "KELAfrAccentFolding.h"
#include "KELAfrSearchIndexRecords.h"
#include "KELIAfrSearchHost.h"
#include "KELListVal.h"
#include "KELString.h"
#include "KELUnicodeString.h"

/// The search of the Preferences window: runs a text over the search index,
/// keeps the pages found, and, given an empty text, ends the search and goes
/// back to the page shown before it. The window's own steps (tree filters,
/// page content, selection, presentation) are its host's.
///
/// A text is compared without its blanks, lower-cased and accent-folded, as
/// the index titles are; the index is read at the first search and kept for
/// the process until index generation writes it again. The same text twice
/// in a row shows the last result again without searching.
class KELAfrSearchSession {
public:
  explicit KELAfrSearchSession(KELIAfrSearchHost &host,
                               KELAfrSearchIndexRecords &records = KELAfrSearchIndexRecords::OfProcess(),
                               const KELAfrAccentFolding &folding = KELAfrAccentFolding::OfProcess())
      : _host(host), _records(records), _folding(folding) {}

  /// Runs `text` over the index, or ends the search when `text` is empty;
  /// appends the system path of every match to `results` (a page with two
  /// matches twice). The traces of a search go to standard output.
  void SearchIndex(const KELUnicodeString &text, KELListValKELUnicodeString &results);
  /// Copies the last search text (without blanks, lower-cased) into `text`;
  /// returns 1 while a search result is shown, else 0.
  int GetSearchState(KELUnicodeString &text) const;

  int IsSearchActive() const { return _IsSearchActive; }
  const KELUnicodeString &GetSearchText() const { return _SearchText; }
  /// The pages of the last result, each once; kept when the search ends.
  const KELListValKELUnicodeString &GetSearchResultPaths() const { return _SearchResultPaths; }
  const KELString &GetPathBeforeSearch() const { return _PathBeforeSearch; }
  /// The tree path (or page file path) the end of the search goes back to;
  /// a result page or group sets it to itself before it ends the search.
  void SetPathBeforeSearch(const KELString &path) { _PathBeforeSearch = path; }
  /// The kinds of hit of the last search that ran.
  const KELAfrSearchHits &GetLastHits() const { return _LastHits; }

  /// The form a text is compared in, before folding: without blanks, lower-cased.
  static KELUnicodeString NormalisedText(const KELUnicodeString &text);

private:
  void ApplyOptions();
  void InstallTreeFilters();
  void EndSearch();
  /// Loads the index when needed; false when no index file can be opened.
  bool LoadIndex();
  void RunOverRecords(const KELUnicodeString &text, const KELUnicodeString &key, KELListValKELUnicodeString &results);

  KELIAfrSearchHost &_host;
  KELAfrSearchIndexRecords &_records;
  const KELAfrAccentFolding &_folding;

  KELUnicodeString _SearchText;
  int _IsSearchActive = 0;
  KELString _PathBeforeSearch;
  KELListValKELUnicodeString _SearchResultPaths;
  KELAfrSearchHits _LastHits;
};
