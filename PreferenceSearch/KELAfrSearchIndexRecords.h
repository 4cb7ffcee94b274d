//===- KELAfrSearchIndexRecords.h - The search index held in memory -*- C++ -*-===//
#pragma once

#include "KELAfrAccentFolding.h"
#include "KELAfrSearchHits.h"
#include "KELAfrSearchIndexReader.h"
#include "KELStatus.h"
#include "KELString.h"

#include <string>
#include <vector>

/// The records of the search index file, read once and kept until index
/// generation writes a new file (Forget). Each record is kept as read and
/// folded with the accent folding of the process, which never changes once
/// chosen, so a search folds only its own text.
class KELAfrSearchIndexRecords {
public:
  explicit KELAfrSearchIndexRecords(const KELAfrAccentFolding &folding = KELAfrAccentFolding::OfProcess())
      : _folding(&folding) {}

  /// The records the searches of this process use.
  static KELAfrSearchIndexRecords &OfProcess();

  bool IsLoaded() const { return _loaded; }
  /// Reads the file at `path` unless loaded already. E_FAIL when it cannot be
  /// opened: nothing is kept and the next call tries again. Otherwise the
  /// records are loaded, none when the file is empty, unreadable or refused.
  HRESULT LoadOnce(const KELString &path,
                   const KELAfrSearchIndexReader::Limits &limits = KELAfrSearchIndexReader::Limits());
  /// Keeps `records` as the loaded index.
  void Assign(std::vector<std::string> records);
  /// Drops the records: the next search reads the file again.
  void Forget();

  std::size_t Size() const { return _records.size(); }
  const std::string &Record(std::size_t index) const { return _records[index]; }
  const std::string &FoldedRecord(std::size_t index) const;

  /// Adds to `hits` the page path of every page, group and item entry whose
  /// folded title holds `key` (folded UTF-8). A record that does not hold
  /// `key` anywhere is passed over with that one test. With `tracePaths`,
  /// each page path met is printed, numbered from `pathNumber` on.
  void CollectHits(const std::string &key, KELAfrSearchHits &hits, bool tracePaths, int &pathNumber) const;

private:
  void CollectHitsOf(std::size_t index, const std::string &key, KELAfrSearchHits &hits, bool tracePaths,
                     int &pathNumber) const;

  const KELAfrAccentFolding *_folding;
  std::vector<std::string> _records;
  /// The folded form of each record; empty when folding leaves it as it is.
  std::vector<std::string> _folded;
  bool _loaded = false;
};
