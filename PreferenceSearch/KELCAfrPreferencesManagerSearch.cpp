//===- KELCAfrPreferencesManagerSearch.cpp - The manager's part in a search -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrAccentFolding.h"
#include "KELAfrPrefPageStateToggle.h"
#include "KELAfrPreferencePaths.h"
#include "KELAfrSearchIndexFiles.h"
#include "KELAfrSearchIndexFingerprint.h"
#include "KELAfrSearchSession.h"
#include "KELAfrVidMdlTreeFilterProxy.h"
#include "KELApplicationFrame.h"
#include "KELCAfrPreferencePage.h"
#include "KELEnvironment.h"
#include "KELFileSystem.h"
#include "KELICAfrComponent.h"

#include <cstdio>

namespace {
using KELAfrPreferencePaths::AllTree;
using KELAfrPreferencePaths::MainTree;
} // namespace

// Connects the manager to the search session in _Search: queries are passed on to it, and leaving
// a result takes the window back to its ordinary pages. Each search first goes through a staleness
// check that can rebuild the index, so the session searches the renewed one. A search is ended by
// searching for an empty text, which skips that check. The filter proxies and search settings live
// in the manager and are shared with the presentation of results.
void KELCAfrPreferencesManager::SearchIndex(KELUnicodeString &text, KELListValKELUnicodeString &results) {
  RegenerateStaleIndexOnce(text);
  _Search->SearchIndex(text, results);
}

// An empty text or a build in progress returns before the flag is set, so the check is still due
// at the next real search. After that it is not repeated, whatever it found.
void KELCAfrPreferencesManager::RegenerateStaleIndexOnce(const KELUnicodeString &text) {
  if (_StaleIndexChecked || _IsBuildingIndex || text.IsEmpty())
    return;
  _StaleIndexChecked = true;
  // Only an index that says what it was built from can be told stale; one
  // given without its fingerprint is searched as it is.
  const KELString index = KELAfrSearchIndexFiles::LocateIndexFileForReading();
  if (index.IsEmpty() || !KELFileSystem::Exists(KELAfrSearchIndexFingerprint::CompanionOf(index)) ||
      !KELAfrSearchIndexFingerprint::IsStale(index))
    return;
  std::printf("The search index %s is older than its pages and catalogs: it is written again\n", index.ConvertToChar());
  std::fflush(stdout);
  BuildIndex();
}

int KELCAfrPreferencesManager::GetSearchState(KELUnicodeString &text) const { return _Search->GetSearchState(text); }

void KELCAfrPreferencesManager::GetSearchHits(KELListValKELUnicodeString &pages, KELListValKELUnicodeString &groups,
                                              KELListValKELUnicodeString &items) const {
  const KELAfrSearchHits &hits = _Search->GetLastHits();
  pages = hits.pages;
  groups = hits.groups;
  items = hits.items;
}

int KELCAfrPreferencesManager::IsSearchActive() const { return _Search->IsSearchActive(); }

const KELListValKELUnicodeString &KELCAfrPreferencesManager::SearchResultPaths() const {
  return _Search->GetSearchResultPaths();
}

void KELCAfrPreferencesManager::GetAccentCharacterFreeString(KELUnicodeString &text) {
  KELAfrAccentFolding::GetAccentCharacterFreeString(text);
}

KELAfrSearchOptions KELCAfrPreferencesManager::ReadSearchOptions() { return KELAfrSearchOptions::Read(); }

// The same two values decide in PresentSearchResult whether the trees are filtered and how many
// pages are expanded.
KELAfrSearchSettings KELCAfrPreferencesManager::GetSearchSettings() const {
  return KELAfrSearchSettings{_TreeFilteringOff, _PagesToExpand};
}

void KELCAfrPreferencesManager::SetSearchSettings(const KELAfrSearchSettings &settings) {
  _TreeFilteringOff = settings.treeFilteringOff;
  _PagesToExpand = settings.pagesToExpand;
}

void KELCAfrPreferencesManager::SetBusyCursor() {
  if (KELApplicationFrame *frame = KELApplicationFrame::GetFrame())
    frame->SetBusyCursor(1);
}

// Hands the session's current text to every page in the container, hidden ones included.
void KELCAfrPreferencesManager::RestorePageContent() {
  KELICAfrComponent *container = GetPageContainer();
  if (!container)
    return;
  KELUnicodeString text;
  GetSearchState(text);
  for (const auto &element : container->GetChildren())
    for (KELCAfrPreferencePage *page : PageModelsOf(element.Get()))
      page->ClearSearch(text);
}

// Reading the property first tells whether the tree component supports a proxy; the value read is
// not used. Each tree has its own proxy, made on first need and then set again on later calls.
void KELCAfrPreferencesManager::InstallTreeFilterProxy(const KELString &tree) {
  KELSmartPtr<KELICAfrComponent> component = FindComponentByChain(GetDefaultTreePath(tree) + "\\" + tree);
  KELSYPValue current;
  if (!component || FAILED(component->GetProperty("MdlCompletionProxy", current)))
    return;
  KELSmartPtr<KELBaseUnknown> &proxy = tree == MainTree ? _MainTreeFilterProxy : _AllTreeFilterProxy;
  if (!proxy)
    proxy = KELSmartPtr<KELBaseUnknown>::Adopt(new KELAfrVidMdlTreeFilterProxy());
  component->SetProperty("MdlCompletionProxy", KELSYPValue::Object(proxy.Get()));
}

// The path is given to the session before the empty search, so that it is already known when that
// search ends. Existing pages are deleted last, and the callers then select what to show.
void KELCAfrPreferencesManager::EndSearchFromResult(const KELString &path) {
  _Search->SetPathBeforeSearch(path);
  if (KELAfrPrefPageStateToggle *strip = KELAfrPrefPageStateToggle::Current())
    strip->SetSearchText(KELUnicodeString());
  KELUnicodeString none;
  KELListValKELUnicodeString ignored;
  SearchIndex(none, ignored);
  KELString filtering;
  // Only success of the lookup counts, not the variable's value.
  if (SUCCEEDED(KELGetEnv("Preference_TreeFiltering_ON", filtering))) {
    RefreshTree();
    HideEmptyNode(MainTree);
    HideEmptyNode(AllTree);
  }
  DeleteExistingPages();
}

void KELCAfrPreferencesManager::LeaveSearchForPage(const KELString &path) {
  EndSearchFromResult(path);
  KELString selected = path;
  SetSelected(GetPathWithCorrectCase(selected));
}

// Expansion comes after the selection because it reaches only pages listed in _PageInstances, and
// the old pages have just been deleted.
void KELCAfrPreferencesManager::LeaveSearchForGroup(const KELString &path) {
  EndSearchFromResult(path);
  SetSelected(path);
  ExpandResultPagesBelongstoPath(path);
}
