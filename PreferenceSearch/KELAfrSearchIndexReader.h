//===- KELAfrSearchIndexReader.h - Records and entries of the search index -*- C++ -*-===//
#pragma once

#include "KELAfrSearchIndexGrammar.h"
#include "KELAfrSearchIndexLimits.h"
#include "KELStatus.h"
#include "KELString.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Cuts the search index file into records (one per page) and a record into
/// its entries. Every input is bounded: a file above the size limit, with
/// more records than the record limit or with an entry longer than the entry
/// limit is refused as a whole, with a message on standard error naming the
/// file and the place, and reads as a file without records.
class KELAfrSearchIndexReader {
public:
  using Limits = KELAfrSearchIndexLimits;

  /// What an entry of a record says.
  enum class EntryType { Path, Page, Group, Item, Other };

  /// One entry of a record.
  struct Entry {
    EntryType type = EntryType::Other;
    std::string name;  ///< the path of a Path entry, else the name part without its key
    std::string title; ///< the title part without its key (empty for Path and Other)
  };

  /// Reads the file at `path` into UTF-8 records. S_OK when records were
  /// read; S_FALSE when the file gave none: its size is unknown or 0, the
  /// read failed or went past the size, its first byte is NUL, or it was
  /// refused; E_FAIL when it cannot be opened. The file is open under the
  /// announced index handle (KELAfrSearchIndexWriter) while it is read.
  static HRESULT ReadFile(const KELString &path, std::vector<std::string> &records, const Limits &limits = Limits());

  /// Cuts `text` (up to its first NUL) before every "SystemPath" found at
  /// position 1 or later, dropping empty pieces; invalid UTF-8 is replaced.
  /// A refusal names `origin` and the place, and leaves `records` empty.
  static HRESULT CutIntoRecords(std::string_view text, const KELString &origin, std::vector<std::string> &records,
                                const Limits &limits = Limits());

  /// Calls `visit` for each entry of `record`, in order: an entry runs up to
  /// the next "@#@" or the end of the record.
  static void ScanEntries(std::string_view record, const std::function<void(const Entry &)> &visit);
  /// The entry `text` (without its "@#@") says: its name part is the text
  /// before its first "#", its title part the rest, "#" included.
  static Entry ParseEntry(std::string_view text);
  /// The length of the entry that starts at `from` in `record`, and the
  /// position where the next one starts (record size when none follows).
  static std::size_t EntryLength(std::string_view record, std::size_t from, std::size_t &next);

private:
  static HRESULT CheckEntryLengths(const std::string &record, std::size_t recordNumber, std::size_t offset,
                                   const KELString &origin, const Limits &limits);
};
