//===- KELCAfrComponentFileShelf.h - The component files read so far -*- C++ -*-===//
#pragma once

#include "KELCAfrComponentFile.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

/// The component files a process has read, each read once. Most files are
/// asked for once (a page of an installation), a few again and again (the
/// templates of every item): keeping every parsed file held some 20 KB for
/// each page ever built. A file asked for a second time is kept parsed from
/// then on; of those asked for once, the last few are kept parsed and the
/// others only as their text, compressed, parsed from it again when asked for
/// (never from the disk, where the file may have changed since).
///
/// A file handed out stays whole while its holder keeps it, also when the
/// shelf puts it away meanwhile. The shelf is used under its owner's lock.
class KELCAfrComponentFileShelf {
public:
  /// Files asked for once that are kept parsed.
  static constexpr std::size_t KeptParsed = 16;

  explicit KELCAfrComponentFileShelf(std::size_t keptParsed = KeptParsed);

  /// The file at `path` as it was first read; read and parsed now when it is
  /// new, and then `firstRead` is set. Null, with `error` filled, when a new
  /// file cannot be read or parsed (it is tried again at the next call).
  std::shared_ptr<const KELCAfrComponentFile> Load(const std::string &path, KELString &error, bool &firstRead);
  /// Forgets every file: each is read from the disk again.
  void Clear();

  /// True when the file at `path` is on the shelf parsed (not only as text).
  bool IsParsed(const std::string &path) const;

private:
  struct Entry {
    std::string text;       ///< the file's text while it may be put away
    std::string compressed; ///< the text, once put away
    std::size_t textBytes = 0;
    std::shared_ptr<const KELCAfrComponentFile> parsed; ///< null once put away
    std::list<std::string>::iterator recent;            ///< its place in _recent, else _recent.end()
  };

  /// Keeps the new `entry`, at `path`, parsed among those asked for once,
  /// putting the oldest of them away beyond the number kept.
  void KeepAmongNew(const std::string &path, Entry &entry);
  /// Compresses the text of `entry` and drops its parsed form; false (and
  /// nothing changed) when the text cannot be compressed.
  bool PutAway(Entry &entry);

  std::size_t _keptParsed;
  std::unordered_map<std::string, Entry> _files;
  std::list<std::string> _recent; ///< the files asked for once and kept parsed, newest first
};
