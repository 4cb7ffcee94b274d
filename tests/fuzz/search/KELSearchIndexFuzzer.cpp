//===- KELSearchIndexFuzzer.cpp - Arbitrary search index files ------------===//
// A search reads whatever index file it finds: cutting it, scanning its
// entries, folding it and searching it must neither crash nor leak, and the
// pieces must keep the shape the search relies on.
#include "../../../PlatformContracts/KELAfrSearchIndexGrammar.cpp"
#include "../../../PlatformContracts/KELAfrSearchIndexWriter.cpp"
#include "../../../PreferenceSearch/KELAfrAccentFolding.cpp"
#include "../../../PreferenceSearch/KELAfrSearchHits.cpp"
#include "../../../PreferenceSearch/KELAfrSearchIndexReader.cpp"
#include "../../../PreferenceSearch/KELAfrSearchIndexRecords.cpp"

#include <cstdint>
#include <string>

namespace {
std::size_t EntryCount(std::string_view record) {
  std::size_t count = 0;
  KELAfrSearchIndexReader::ScanEntries(record, [&](const KELAfrSearchIndexReader::Entry &) { ++count; });
  return count;
}

void CheckRecords(const std::vector<std::string> &records, std::size_t limit) {
  if (records.size() > limit)
    __builtin_trap();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string &record = records[i];
    // Every record but the first starts at the mark, and none holds it further on.
    if (record.empty() || (i > 0 && record.rfind(KELAfrSearchIndexGrammar::RecordMark, 0) != 0) ||
        record.find(KELAfrSearchIndexGrammar::RecordMark, 1) != std::string::npos)
      __builtin_trap();
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  KELAfrSearchIndexLimits limits;
  limits.records = 64;
  limits.entryBytes = 512;
  std::vector<std::string> records;
  KELAfrSearchIndexReader::CutIntoRecords(text, "fuzz.txt", records, limits);
  CheckRecords(records, limits.records);

  // Folding replaces letters only: a record keeps its entries, so the page
  // paths of the record as written line up with the folded one's.
  static const KELAfrAccentFolding foldings[] = {KELAfrAccentFolding("French"), KELAfrAccentFolding("Italian"),
                                                 KELAfrAccentFolding("Spanish"), KELAfrAccentFolding("German"),
                                                 KELAfrAccentFolding("Russian")};
  const KELAfrAccentFolding &folding = foldings[size % 5];
  std::size_t entries = 0;
  for (const std::string &record : records) {
    entries += EntryCount(record);
    if (EntryCount(folding.Folded(record)) != EntryCount(record))
      __builtin_trap();
  }

  KELAfrSearchIndexRecords loaded(folding);
  loaded.Assign(records);
  KELAfrSearchHits hits;
  int pathNumber = 1;
  const std::string key(text.substr(0, size % 4));
  loaded.CollectHits(folding.Folded(key), hits, false, pathNumber);
  const std::size_t found = static_cast<std::size_t>(hits.InResultOrder().Size());
  if (found > entries || KELAfrSearchHits::WithoutDuplicates(hits.InResultOrder()).Size() > static_cast<int>(found))
    __builtin_trap();
  return 0;
}
