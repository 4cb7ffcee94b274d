//===- KELCAfrPreferencesManagerPageLists.cpp - The page files of a node and of the trees -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrPreferencePaths.h"
#include "KELAfrPreferenceSwitch.h"
#include "KELEnvironment.h"
#include "KELFileSystem.h"
#include "KELRscCatalog.h"

#include <algorithm>
#include <unordered_set>

namespace {
using KELAfrPreferencePaths::AllTree;
using KELAfrPreferencePaths::MainTree;

/// Appends to a list the values it does not hold yet. The set beside the
/// list answers whether a value is held in one probe: a walk of the list for
/// each value would make a folder of many pages cost the square of them.
class UniqueAppender {
public:
  // Copies the values already in the list into the set. While the appender lives the list may grow
  // only through Append, otherwise the set no longer knows what the list holds.
  explicit UniqueAppender(KELListValKELString &list) : _list(list), _held(list.begin(), list.end()) {}
  bool Holds(const KELString &value) const { return _held.count(value) != 0; }
  void Append(const KELString &value) {
    // The insertion reports false for a value already held, so the list grows exactly when the set
    // does.
    if (_held.insert(value).second)
      _list.Append(value);
  }

private:
  KELListValKELString &_list;
  std::unordered_set<KELString> _held;
};

/// The list without its repeated values, each kept where it first came.
void KeepFirstOfEach(KELListValKELString &list) {
  // Built aside because the original is still being read; a, b, a becomes a, b.
  KELListValKELString unique;
  UniqueAppender appender(unique);
  for (const KELString &value : list)
    appender.Append(value);
  list = unique;
}

void SortBytewise(KELListValKELString &list) { std::sort(list.begin(), list.end()); }
} // namespace

// Derives the component folders from the message catalog path: "X/msgcatalog;Y/msgcatalog" becomes
// "X/CAfrComponents;Y/CAfrComponents". Callers split the result at the semicolons and skip empty
// parts, so an unset variable gives no folder.
KELString KELCAfrPreferencesManager::GetCAfrComponentPath() {
  KELString folders = KELEnvironment::GetOrEmpty("KELMsgCatalogPath");
  folders.ReplaceAll("msgcatalog", "CAfrComponents");
  return folders;
}

void KELCAfrPreferencesManager::TrimtoOrigionalName(KELString &name) {
  KELAfrPreferencePaths::TrimPositionPrefix(name);
}

// Rebuilds the shared _PageList for one node from the catalog, the component folders and the
// add-on lists, in that order. The special search path takes the results as they are, sorted, and
// skips the position sort.
void KELCAfrPreferencesManager::FormPageListAtPath(KELString path) {
  _PageList.RemoveAll();
  if (path == "ShowFullSearchResult") {
    for (const KELUnicodeString &result : SearchResultPaths())
      if (!result.IsEmpty())
        _PageList.Append(result.ConvertToChar());
    SortBytewise(_PageList);
    return;
  }
  KELString componentPath = GetCAfrComponentPath();
  if (KELAfrSwitchOn("MePreferenceNewTreeFormat"))
    AddNewFormatPages(path, componentPath);
  AddDirectoryPages(path, componentPath);
  // Sorted before the add-on pages are appended, so those start out behind the node's own pages
  // when PagePositionSort arranges the list.
  SortBytewise(_PageList);
  UniqueAppender pages(_PageList);
  // The two add-on lists run in parallel, entry i of one belonging to entry i of the other, and
  // count from 1; the shorter one ends the walk.
  for (int i = 1; i <= _ADKLocations.Size() && i <= _ADKPageFiles.Size(); ++i)
    if (_ADKLocations[i] == path)
      pages.Append(_ADKPageFiles[i]);
  if (KELAfrSwitchOn("MEPREFERENCES_SEARCH") && IsSearchActive() == 1)
    KeepSearchResultPages(path);
  PagePositionSort();
}

// Reads the node's page names from one catalog entry. "A.xml; B.xml;;A.xml" yields A.xml and
// B.xml, each taken only if KELFindPath finds it in the component folders.
void KELCAfrPreferencesManager::AddNewFormatPages(const KELString &path, const KELString &componentPath) {
  KELString key = KELAfrPreferencePaths::NewFormatKey(path);
  KELString listed;
  if (!KELRscCatalog::BuildResource("KELCommonPreferenceLocation", key, listed, nullptr, 0, ""))
    return;
  UniqueAppender pages(_PageList);
  for (KELString name : listed.Split(';')) {
    name.Strip();
    if (name.IsEmpty() || pages.Holds(name))
      continue;
    KELString found;
    if (FAILED(KELFindPath(name, componentPath, found)))
      continue;
    pages.Append(name);
    // If a second node lists the same name, its key replaces the earlier one.
    pathKeymap[name] = KELUnicodeString(key);
  }
}

void KELCAfrPreferencesManager::AddDirectoryPages(const KELString &path, const KELString &componentPath) {
  KELString relative = KELFileSystem::NormalisePath(path);
  // An empty path would name the component folders themselves, whose files
  // are the window files, not the pages of a node.
  if (relative.IsEmpty())
    return;
  UniqueAppender pages(_PageList);
  for (const KELString &directory : componentPath.Split(';')) {
    if (directory.IsEmpty())
      continue;
    // Each component folder is searched by itself, since a lookup over the whole path gives a
    // single result; this way the pages a node has in several folders are merged.
    KELString found;
    if (FAILED(KELFindPath(relative, directory, found)) || !KELFileSystem::IsDirectory(found))
      continue;
    KELListValKELString entries;
    if (FAILED(KELFileSystem::ListDirectory(found, entries)))
      continue;
    for (const KELString &entry : entries)
      if (entry != "." && entry != ".." && entry.Contains(".xml"))
        pages.Append(entry);
  }
}

void KELCAfrPreferencesManager::KeepSearchResultPages(const KELString &path) {
  // A search without results leaves the node with no pages at all.
  if (SearchResultPaths().IsEmpty()) {
    _PageList.RemoveAll();
    return;
  }
  // Brings the node path into the spelling of the search results: "Tree\Part-One\My Node" becomes
  // "Tree/Part_One/MyNode". The page name is appended unchanged.
  KELString nodeKey = path;
  nodeKey.ReplaceAll("\\", "/");
  nodeKey.ReplaceAll("-", "_");
  nodeKey.ReplaceAll(" ", "");
  bool newFormat = KELAfrSwitchOn("MePreferenceNewTreeFormat");
  KELListValKELString kept;
  for (const KELString &page : _PageList) {
    KELString newFormatName = page;
    newFormatName.ReplaceAll("\\", "/");
    // With the new tree format a result may also name the page alone, without its node.
    bool hit = SearchResultPaths().Locate(KELUnicodeString(nodeKey + "/" + page)) ||
               (newFormat && SearchResultPaths().Locate(KELUnicodeString(newFormatName)));
    if (hit)
      kept.Append(page);
  }
  _PageList = kept;
}

// The copy returned is the caller's, but the call also replaces _PageList, which the page display
// works from.
KELListValKELString KELCAfrPreferencesManager::GetPageListAtPath(KELString path) {
  FormPageListAtPath(std::move(path));
  return _PageList;
}

void KELCAfrPreferencesManager::PagePositionSort() { _PageList = KELAfrPreferencePaths::SortedByPosition(_PageList); }

void KELCAfrPreferencesManager::ReadAllFiles(const DirectoryVisit &visit) {
  _AllPageFiles.RemoveAll();
  for (const KELString &directory : GetCAfrComponentPath().Split(';'))
    ReadAllFilesRec(directory, "", visit);
  // A page file found in two component folders is listed once.
  KeepFirstOfEach(_AllPageFiles);
}

// Walks one folder, with `relative` naming it below the component folder and ending in a slash
// unless empty, so "A/B/" and "P.xml" give "A/B/P.xml". An unreadable folder is passed over.
void KELCAfrPreferencesManager::ReadAllFilesRec(const KELString &directory, const KELString &relative,
                                                const DirectoryVisit &visit) {
  KELListValKELString entries;
  if (directory.IsEmpty() || FAILED(KELFileSystem::ListDirectory(directory, entries)))
    return;
  _PageList.RemoveAll();
  for (const KELString &entry : entries) {
    if (entry == "." || entry == "..")
      continue;
    // A name without a dot is taken for a subfolder. Recursing inside the loop means subfolders
    // are visited before the folder that holds them.
    if (!entry.Contains(".")) {
      KELString below;
      if (SUCCEEDED(KELFindPath(entry, directory, below)))
        ReadAllFilesRec(below, relative + entry + "/", visit);
    } else if (entry.Contains(".xml")) {
      _PageList.Append(entry);
      _AllPageFiles.Append(relative + entry);
    }
  }
  UniqueAppender pages(_PageList);
  for (int i = 1; i <= _ADKLocations.Size() && i <= _ADKPageFiles.Size(); ++i)
    if (_ADKLocations[i] == relative)
      pages.Append(_ADKPageFiles[i]);
  // The visit is optional: without one the walk just collects _AllPageFiles. Folders outside the
  // two trees are collected but not visited.
  if (!_PageList.IsEmpty() && visit && (relative.Contains(MainTree) || relative.Contains(AllTree)))
    visit(relative);
}
