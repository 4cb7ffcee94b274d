//===- KELAfrSearchIndexRecords.cpp - The search index held in memory -----===//
#include "KELAfrSearchIndexRecords.h"

#include <cstdio>

// Keeps the index records in memory beside their folded forms and searches them. LoadOnce fills
// the store through Assign, CollectHits tests each folded record for the key, and CollectHitsOf
// takes apart only the records that hold it. _records and _folded run in parallel and must change
// together. Forget empties both and clears the loaded flag, so that the next LoadOnce reads the
// file again.
KELAfrSearchIndexRecords &KELAfrSearchIndexRecords::OfProcess() {
  static KELAfrSearchIndexRecords records;
  return records;
}

HRESULT KELAfrSearchIndexRecords::LoadOnce(const KELString &path, const KELAfrSearchIndexReader::Limits &limits) {
  if (_loaded)
    return S_OK;
  std::vector<std::string> records;
  // Only E_FAIL leaves the store unloaded. S_FALSE counts as loaded with no records, so an empty
  // or refused file is not read again before Forget.
  if (KELAfrSearchIndexReader::ReadFile(path, records, limits) == E_FAIL)
    return E_FAIL;
  Assign(std::move(records));
  return S_OK;
}

void KELAfrSearchIndexRecords::Assign(std::vector<std::string> records) {
  _records = std::move(records);
  // An empty string marks a record that folding leaves unchanged, which saves a second copy;
  // FoldedRecord then answers with the record as read.
  _folded.assign(_records.size(), std::string());
  const KELAfrAccentFolding &folding = _folding->Current();
  if (folding.FoldsAnything())
    for (std::size_t i = 0; i < _records.size(); ++i)
      if (std::string folded = folding.Folded(_records[i]); folded != _records[i])
        _folded[i] = std::move(folded);
  _loaded = true;
}

void KELAfrSearchIndexRecords::Forget() {
  _records.clear();
  _folded.clear();
  _loaded = false;
}

const std::string &KELAfrSearchIndexRecords::FoldedRecord(std::size_t index) const {
  return _folded[index].empty() ? _records[index] : _folded[index];
}

void KELAfrSearchIndexRecords::CollectHits(const std::string &key, KELAfrSearchHits &hits, bool tracePaths,
                                           int &pathNumber) const {
  for (std::size_t i = 0; i < _records.size(); ++i)
    if (FoldedRecord(i).find(key) != std::string::npos)
      CollectHitsOf(i, key, hits, tracePaths, pathNumber);
}

void KELAfrSearchIndexRecords::CollectHitsOf(std::size_t index, const std::string &key, KELAfrSearchHits &hits,
                                             bool tracePaths, int &pathNumber) const {
  using Reader = KELAfrSearchIndexReader;
  // Titles are compared folded, but the page path is the one written: a
  // folded path would name a file that does not exist.
  std::vector<std::string> writtenPaths;
  // Without a separate folded form the scan below already meets the written paths, so this extra
  // pass is skipped.
  if (!_folded[index].empty())
    Reader::ScanEntries(_records[index], [&](const Reader::Entry &entry) {
      if (entry.type == Reader::EntryType::Path)
        writtenPaths.push_back(entry.name);
    });
  std::size_t nextPath = 0;
  KELUnicodeString pagePath;
  Reader::ScanEntries(FoldedRecord(index), [&](const Reader::Entry &entry) {
    switch (entry.type) {
    case Reader::EntryType::Path:
      // Paths are paired by position: the second Path entry of the folded record takes
      // writtenPaths[1]. Should the folded record hold more Path entries than the written one, the
      // folded name is used.
      pagePath =
          KELUnicodeString(std::string_view(nextPath < writtenPaths.size() ? writtenPaths[nextPath++] : entry.name));
      if (tracePaths)
        std::printf("\n## %d PagePath: %s", pathNumber++, pagePath.CStr());
      break;
    case Reader::EntryType::Page:
    case Reader::EntryType::Group:
    case Reader::EntryType::Item:
      // A hit is credited to the path met last, so a record's Path entry must precede its titles.
      // Each matching title appends the path again.
      if (entry.title.find(key) != std::string::npos)
        (entry.type == Reader::EntryType::Page    ? hits.pages
         : entry.type == Reader::EntryType::Group ? hits.groups
                                                  : hits.items)
            .Append(pagePath);
      break;
    case Reader::EntryType::Other:
      break;
    }
  });
}
