//===- KELCatalogBench.cpp - Cost of catalog look-ups and loading ---------===//
#include "KELBenchFolder.h"
#include "KELBenchRatio.h"
#include "KELCatalogCache.h"
#include "KELCatalogPath.h"
#include "KELMsgCatalog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Times message look-up and catalog loading, each next to the bare work under it: a find in an
// unordered_map and a plain read of the file. The first benchmark to ask for the fixture makes it,
// which writes the catalog file and fills the map from the same keys and texts. Both look-up
// benchmarks then walk the keys in the same order, so they differ only in how a text is found.
// After the run, main prints the two ratios and removes the folder.
constexpr int EntryCount = 4000;

/// A catalog folder with one catalog of EntryCount messages, made once.
struct Fixture {
  std::filesystem::path Folder;
  std::filesystem::path File;
  std::vector<std::string> Keys;
  std::unordered_map<std::string, std::string> Bare;

  static Fixture &Get() {
    static Fixture fixture;
    return fixture;
  }

private:
  Fixture() {
    Folder = KELBenchFolder();
    File = Folder / "Bench.KELNls";
    // The stream closes when the constructor returns, so the file is complete before a benchmark
    // can load it.
    std::ofstream out(File);
    out << "// Messages of the benchmark\n";
    for (int i = 0; i < EntryCount; ++i) {
      std::string key = "Node" + std::to_string(i) + ".Title";
      // The quotes reach the file escaped: entry 7 is written as Node7.Title = "Title of node 7
      // with \"quotes\" and /p1"; and the bare map keeps the same text, backslashes included.
      std::string text = "Title of node " + std::to_string(i) + " with \\\"quotes\\\" and /p1";
      out << key << " = \"" << text << "\";\n";
      Keys.push_back(key);
      Bare[key] = text;
    }
    KELCatalogPath::Configure(KELString(Folder.string()), "");
  }
};

std::string ReadBare(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_BuildMessage(benchmark::State &state) {
  Fixture &fixture = Fixture::Get();
  // One look-up ahead of the loop keeps one-time work, such as a first load, out of the timing.
  KELMsgCatalog::BuildMessage("Bench", fixture.Keys[0], nullptr, 0, "");
  std::size_t i = 0;
  for (auto _ : state) {
    KELUnicodeString text =
        KELMsgCatalog::BuildMessage("Bench", fixture.Keys[i++ % fixture.Keys.size()], nullptr, 0, "");
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildMessage);

void BM_BareMapLookup(benchmark::State &state) {
  Fixture &fixture = Fixture::Get();
  std::size_t i = 0;
  for (auto _ : state) {
    // The iterator is used unchecked because each key in Keys was also put into Bare. The text is
    // copied, so this side hands out a string of its own too.
    std::string text = fixture.Bare.find(fixture.Keys[i++ % fixture.Keys.size()])->second;
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareMapLookup);

void BM_LoadCatalog(benchmark::State &state) {
  Fixture::Get(); // the catalog folder must be configured before the first load
  for (auto _ : state) {
    // Forgetting is part of each timed pass; without it, a later pass could be answered from the
    // cache instead of the file.
    KELCatalogCache::Forget();
    KELMsgCatalog catalog;
    benchmark::DoNotOptimize(catalog.LoadMsgCatalog("Bench"));
  }
}
BENCHMARK(BM_LoadCatalog)->Unit(benchmark::kMicrosecond);

void BM_BareFileRead(benchmark::State &state) {
  Fixture &fixture = Fixture::Get();
  for (auto _ : state) {
    std::string text = ReadBare(fixture.File);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BareFileRead)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.Print({{"message look-up against a bare map look-up", "BM_BuildMessage", "BM_BareMapLookup"},
                  {"loading a catalog against reading its file", "BM_LoadCatalog", "BM_BareFileRead"}});
  KELCatalogPath::ForgetConfiguration();
  // If a filter left out every benchmark that uses the fixture, this call first makes the folder
  // and then removes it.
  std::filesystem::remove_all(Fixture::Get().Folder);
  benchmark::Shutdown();
  return 0;
}
