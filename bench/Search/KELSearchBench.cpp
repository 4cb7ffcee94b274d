//===- KELSearchBench.cpp - Cost of a search and of loading the index -----===//
#include "KELAfrAccentFolding.h"
#include "KELAfrSearchIndexRecords.h"
#include "KELAfrSearchIndexWriter.h"
#include "KELAfrSearchSession.h"
#include "KELBenchRatio.h"
#include "KELFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using Kind = KELAfrSearchIndexEntryKind;

int Number(const char *name, int fallback) {
  const char *value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

KELUnicodeString Title(const std::string &text) { return KELUnicodeString(std::string_view(text)); }

/// A synthetic German index, one record per page, written once to a file and
/// removed at exit. Every tenth item title holds letters that fold.
struct SyntheticIndex {
  SyntheticIndex() : pages(Number("KEL_BENCH_PAGES", 1000)), items(Number("KEL_BENCH_ITEMS", 20)) {
    std::string text;
    for (int page = 0; page < pages; ++page) {
      const std::string number = std::to_string(page);
      text += "SystemPath=MainPreferences/Node" + std::to_string(page % 50) + "/Page" + number + ".xml@#@";
      text += KELAfrSearchIndexWriter::EntryText(Kind::Page, "Page" + number, Title("Page " + number));
      text += KELAfrSearchIndexWriter::EntryText(Kind::Group, "Group" + number, Title("Gruppe " + number));
      for (int item = 0; item < items; ++item) {
        const std::string title =
            (item % 10 == 0 ? "Größe " : "Setting ") + std::to_string(item) + " of page " + number;
        text += KELAfrSearchIndexWriter::EntryText(Kind::Item, "Item" + std::to_string(item), Title(title));
      }
      text += "\n";
    }
    path = fs::temp_directory_path() / ("kel-search-bench-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path, std::ios::binary) << text;
    records.LoadOnce(path.string());
    for (std::size_t i = 0; i < records.Size(); ++i)
      foldedText += records.FoldedRecord(i);
  }
  ~SyntheticIndex() {
    std::error_code code;
    fs::remove(path, code);
  }
  int pages, items;
  fs::path path;
  KELAfrAccentFolding folding{"German"};
  KELAfrSearchIndexRecords records{folding};
  std::string foldedText;
};

SyntheticIndex &TheIndex() {
  static SyntheticIndex index;
  return index;
}

/// Pages 17 and 170 to 179: 11 pages of 20 items.
const char *const searchText = "Of Page 17";

// One search as the window runs it: the text normalised and folded, every
// record tested, the entries of the matching records scanned.
void BM_Search(benchmark::State &state) {
  SyntheticIndex &index = TheIndex();
  std::size_t hits = 0;
  for (auto _ : state) {
    KELUnicodeString key = KELAfrSearchSession::NormalisedText(KELUnicodeString(searchText));
    index.folding.Fold(key);
    KELAfrSearchHits found;
    int pathNumber = 1;
    index.records.CollectHits(key.ConvertToUTF8(), found, false, pathNumber);
    hits = static_cast<std::size_t>(found.items.Size());
    benchmark::DoNotOptimize(found);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_Search)->Unit(benchmark::kMicrosecond);

// Every occurrence of the folded key in the folded index text, in one piece.
void BM_BareMemmem(benchmark::State &state) {
  SyntheticIndex &index = TheIndex();
  const std::string key = "ofpage17";
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    const char *at = index.foldedText.data();
    const char *end = at + index.foldedText.size();
    while (const void *found = memmem(at, static_cast<std::size_t>(end - at), key.data(), key.size())) {
      ++hits;
      at = static_cast<const char *>(found) + key.size();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_BareMemmem)->Unit(benchmark::kMicrosecond);

// Reading the file, cutting it into records and folding them, as the first search does.
void BM_LoadIndex(benchmark::State &state) {
  SyntheticIndex &index = TheIndex();
  KELAfrSearchIndexRecords records(index.folding);
  for (auto _ : state) {
    records.Forget();
    records.LoadOnce(index.path.string());
    benchmark::DoNotOptimize(records.Size());
  }
  state.counters["records"] = static_cast<double>(records.Size());
}
BENCHMARK(BM_LoadIndex)->Unit(benchmark::kMicrosecond);

// The file read whole through the platform, nothing more.
void BM_BareReadFile(benchmark::State &state) {
  SyntheticIndex &index = TheIndex();
  for (auto _ : state) {
    unsigned int handle = 0;
    KELFile::Open(index.path.string(), "r", handle);
    std::int64_t size = 0;
    KELFile::GetSize(handle, size);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t read = 0;
    KELFile::Read(handle, text.data(), text.size(), read);
    KELFile::Close(handle);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BareReadFile)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  SyntheticIndex &index = TheIndex();
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nIndex of %d pages of %d items (%zu bytes); our cost / bare cost:\n", index.pages, index.items,
              index.foldedText.size());
  reporter.Print({
      {"One search (vs. memmem over the folded text)", "BM_Search", "BM_BareMemmem"},
      {"Loading the index (vs. reading the file)", "BM_LoadIndex", "BM_BareReadFile"},
  });
  benchmark::Shutdown();
  return 0;
}
