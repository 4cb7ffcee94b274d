//===- KELAfrSearchIndexReader.cpp - Records and entries of the search index ===//
#include "KELAfrSearchIndexReader.h"

#include "KELAfrAccentFolding.h"
#include "KELAfrSearchIndexWriter.h"
#include "KELFile.h"
#include "KELUnicodeString.h"

#include <cstdio>

namespace {
using Grammar = KELAfrSearchIndexGrammar;

// Turns the bytes of a search index file into bounded, valid UTF-8 records and those into typed
// entries. ReadFile loads the bytes and hands them to CutIntoRecords, which splits them at the
// record marks, repairs the encoding and measures the entries; ScanEntries later walks one record
// and lets ParseEntry classify each piece. The length check and the scan both take their borders
// from EntryLength, so they agree on where an entry ends. A broken limit gives S_FALSE with no
// records, the same result as an empty file.
KELAfrSearchIndexReader::EntryType TypeOf(KELAfrSearchIndexEntryKind kind) {
  switch (kind) {
  case KELAfrSearchIndexEntryKind::Page:
    return KELAfrSearchIndexReader::EntryType::Page;
  case KELAfrSearchIndexEntryKind::Item:
    return KELAfrSearchIndexReader::EntryType::Item;
  // Every kind other than Page and Item counts as a Group, and so would one added to the grammar
  // later.
  default:
    return KELAfrSearchIndexReader::EntryType::Group;
  }
}

/// `text` without the first `key` it holds.
std::string WithoutKey(std::string_view text, std::string_view key) {
  std::string kept(text);
  // Only the first occurrence goes, wherever it stands, and the text around it is joined: "xaby"
  // without "ab" is "xy". Text that lacks the key comes back whole.
  if (const std::size_t at = kept.find(key); at != std::string::npos)
    kept.erase(at, key.size());
  return kept;
}

/// `text` as valid UTF-8. A valid sequence never holds an ASCII byte, so the
/// text is valid when each run of non-ASCII bytes is: only those runs go
/// through the platform's decoder, which replaces what is invalid.
std::string ValidUTF8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = KELAfrAccentFolding::AsciiRunEnd(text, at);
    valid.append(text.substr(at, end - at));
    at = end;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
      ++end;
    // The run is empty when the text ends in ASCII; the decoder is then not called.
    if (end > at)
      valid.append(KELUnicodeString(text.substr(at, end - at)).ConvertToUTF8());
    at = end;
  }
  return valid;
}

// Returns S_FALSE so that a caller can report and leave in one statement.
HRESULT Refuse(const KELString &origin, const std::string &place) {
  std::fprintf(stderr, "%s: search index refused: %s\n", origin.ConvertToChar(), place.c_str());
  return S_FALSE;
}

/// Reads the whole open file; false when nothing may be used.
bool ReadWhole(unsigned int handle, const KELString &path, std::string &text,
               const KELAfrSearchIndexReader::Limits &limits, bool &refused) {
  std::int64_t size = 0;
  if (FAILED(KELFile::GetSize(handle, size)) || size <= 0)
    return false;
  if (size > limits.fileBytes) {
    refused = true;
    Refuse(path, "its " + std::to_string(size) + " bytes are more than the " + std::to_string(limits.fileBytes) +
                     " bytes allowed");
    return false;
  }
  // One byte more than announced tells a file that grew while it was read.
  text.resize(static_cast<std::size_t>(size) + 1);
  std::size_t read = 0, total = 0;
  // A read may deliver less than asked for, so reading goes on until the buffer is full, a read
  // fails or nothing more comes.
  while (total < text.size() && SUCCEEDED(KELFile::Read(handle, text.data() + total, text.size() - total, read)) &&
         read > 0)
    total += read;
  // For an announced size of 10 the buffer holds 11 bytes: a total of 11 is rejected, while a
  // total of 7 is accepted and the text cut to 7.
  if (total == 0 || total > static_cast<std::size_t>(size))
    return false;
  text.resize(total);
  return true;
}
} // namespace

HRESULT KELAfrSearchIndexReader::ReadFile(const KELString &path, std::vector<std::string> &records,
                                          const Limits &limits) {
  records.clear();
  unsigned int handle = 0;
  if (FAILED(KELFile::Open(path, "r", handle)))
    return E_FAIL;
  // The handle is announced only between opening and closing; the reset to 0 below comes before
  // any return, so no closed handle stays announced.
  KELAfrSearchIndexWriter::SetFileHandle(handle);
  std::string text;
  bool refused = false;
  const bool read = ReadWhole(handle, path, text, limits, refused);
  KELFile::Close(handle);
  KELAfrSearchIndexWriter::SetFileHandle(0);
  if (!read)
    return S_FALSE;
  return CutIntoRecords(text, path, records, limits);
}

HRESULT KELAfrSearchIndexReader::CutIntoRecords(std::string_view text, const KELString &origin,
                                                std::vector<std::string> &records, const Limits &limits) {
  records.clear();
  // Without a NUL, find gives npos and the whole text is kept.
  text = text.substr(0, text.find('\0'));
  std::size_t start = 0;
  while (start < text.size()) {
    // Searching from start + 1 skips the mark that opens the current record, which therefore stays
    // at its head. In "SystemPathASystemPathB" the first cut is 11, the second search finds
    // nothing and cuts at 22.
    std::size_t cut = text.find(Grammar::RecordMark, start + 1);
    if (cut == std::string_view::npos)
      cut = text.size();
    if (cut > start) {
      // Tested before the record is added, so exactly limits.records records pass and the next one
      // refuses the file.
      if (records.size() == limits.records) {
        records.clear();
        return Refuse(origin,
                      "more than " + std::to_string(limits.records) + " records (byte " + std::to_string(start) + ")");
      }
      records.push_back(ValidUTF8(text.substr(start, cut - start)));
      // Measured after the repair, since replacing invalid bytes can change the length. The
      // reported start is an offset in the file, while the entry position is one in the repaired
      // record.
      if (CheckEntryLengths(records.back(), records.size(), start, origin, limits) != S_OK) {
        records.clear();
        return S_FALSE;
      }
    }
    start = cut;
  }
  return records.empty() ? S_FALSE : S_OK;
}

HRESULT KELAfrSearchIndexReader::CheckEntryLengths(const std::string &record, std::size_t recordNumber,
                                                   std::size_t offset, const KELString &origin, const Limits &limits) {
  std::size_t from = 0, next = 0;
  while (from < record.size()) {
    if (EntryLength(record, from, next) > limits.entryBytes)
      return Refuse(origin, "record " + std::to_string(recordNumber) + " (byte " + std::to_string(offset) +
                                ") has an entry of more than " + std::to_string(limits.entryBytes) +
                                " bytes at its byte " + std::to_string(from));
    from = next;
  }
  return S_OK;
}

// In "a@#@bc" the entry at 0 has length 1 and the next starts at 4; that one has length 2 and next
// becomes 6, the record size, which ends the callers' loops. A closing "@#@" thus yields no empty
// entry after it.
std::size_t KELAfrSearchIndexReader::EntryLength(std::string_view record, std::size_t from, std::size_t &next) {
  const std::size_t end = record.find(Grammar::EntryEnd, from);
  if (end == std::string_view::npos) {
    next = record.size();
    return record.size() - from;
  }
  next = end + Grammar::EntryEnd.size();
  return end - from;
}

// The entry handed to `visit` is a temporary, so a visitor must copy what it wants to keep.
void KELAfrSearchIndexReader::ScanEntries(std::string_view record, const std::function<void(const Entry &)> &visit) {
  std::size_t from = 0, next = 0;
  while (from < record.size()) {
    const std::size_t length = EntryLength(record, from, next);
    visit(ParseEntry(record.substr(from, length)));
    from = next;
  }
}

KELAfrSearchIndexReader::Entry KELAfrSearchIndexReader::ParseEntry(std::string_view text) {
  const std::size_t separator = text.find(Grammar::PartSeparator);
  const std::string_view namePart = text.substr(0, separator);
  const std::string_view titlePart = separator == std::string_view::npos ? std::string_view() : text.substr(separator);
  Entry entry;
  // The path key is looked for first and in the name part only, so a path entry is never tested
  // against the title keys.
  if (namePart.find(Grammar::PathKey) != std::string_view::npos) {
    entry.type = EntryType::Path;
    entry.name = WithoutKey(namePart, Grammar::PathKey);
    return entry;
  }
  // The first kind whose title key occurs in the title part wins, so the order of ReadKinds
  // decides when several would match.
  for (KELAfrSearchIndexEntryKind kind : Grammar::ReadKinds) {
    const Grammar::Keys &keys = Grammar::KeysOf(kind);
    if (titlePart.find(keys.title) == std::string_view::npos)
      continue;
    entry.type = TypeOf(kind);
    entry.title = WithoutKey(titlePart, keys.title);
    entry.name = WithoutKey(namePart, keys.name);
    return entry;
  }
  // No key matched: the type stays Other, with name and title both empty.
  return entry;
}
