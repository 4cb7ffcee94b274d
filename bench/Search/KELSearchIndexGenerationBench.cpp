//===- KELSearchIndexGenerationBench.cpp - Cost of writing the search index ===//
#include "KELAfrPreferencesRegistration.h"
#include "KELBenchRatio.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencesManager.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELPrefBenchInstallation.h"
#include "KELSettingStore.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Ten nodes: with more, a node name holding another one (Node1, Node12) keeps the
// add-on node of the longer one out of the tree, and its pages out of the index.
KELPrefBenchInstallation::Shape BenchShape() { return KELPrefBenchInstallation::ShapeFromEnvironment(10); }

// The synthetic installation of this run with its window built once; both
// are removed at exit.
struct Installation {
  Installation() : shape(BenchShape()) {
    root = fs::temp_directory_path() / ("kel-index-bench-" + std::to_string(::getpid()));
    std::string error;
    if (!KELPrefBenchInstallation::Write(root, shape, KEL_SAMPLE_COMPONENTS, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    fs::create_directories(root / "index");
    setenv("KELMsgCatalogPath", (root / "msgcatalog").c_str(), 1);
    setenv("KELUserSettingPath", (root / "index").c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    KELCatalogPath::ForgetConfiguration();
    KELSettingStore::Configure((root / "settings").string(), {});
    KELAfrPreferencesRegisterClasses();
    manager = KELCAfrPreferencesManager::GetPreferencesManager();
    ready = manager && manager->Build("") >= 0;
  }
  ~Installation() {
    KELCAfrPreferencesManager::DestroyManager(0);
    std::error_code code;
    fs::remove_all(root, code);
  }
  /// Every page file, settings metadata and catalog of the installation:
  /// what index generation reads.
  std::vector<fs::path> SourceFiles() const {
    std::vector<fs::path> files;
    for (const char *folder : {"CAfrComponents", "SettingsMetadata", "msgcatalog"})
      for (const auto &entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file())
          files.push_back(entry.path());
    return files;
  }
  KELPrefBenchInstallation::Shape shape;
  fs::path root;
  KELCAfrPreferencesManager *manager = nullptr;
  bool ready = false;
};

Installation &TheInstallation() {
  static Installation installation;
  return installation;
}

std::string ReadBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bare work under index generation: every page file and settings
// metadata parsed by pugixml, every catalog read.
void BM_BareParseOfSources(benchmark::State &state) {
  const std::vector<fs::path> files = TheInstallation().SourceFiles();
  for (auto _ : state)
    for (const fs::path &file : files) {
      if (file.extension() == ".xml") {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(file.c_str()));
      } else {
        benchmark::DoNotOptimize(ReadBytes(file));
      }
    }
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_BareParseOfSources)->Unit(benchmark::kMillisecond);

// The index of every page written as a new process writes it: every page
// instantiated, expanded and deleted again, the file renamed into place, its
// fingerprint written and the active page shown again.
void BM_GenerateIndex(benchmark::State &state) {
  Installation &installation = TheInstallation();
  if (!installation.ready)
    return state.SkipWithError("the window does not build");
  const fs::path index = installation.root / "index" / "MePrefSearchIndexEnglish.txt";
  for (auto _ : state) {
    KELCAfrComponentServices::ForgetParsedFiles();
    KELCatalogPath::ForgetConfiguration();
    installation.manager->BuildIndex();
  }
  std::error_code ignored;
  if (fs::file_size(index, ignored) == 0)
    state.SkipWithError("no index was written");
  state.counters["bytes"] = static_cast<double>(fs::file_size(index, ignored));
  std::ifstream in(index, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t records = 0;
  for (std::size_t at = text.find("SystemPath="); at != std::string::npos; at = text.find("SystemPath=", at + 1))
    ++records;
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_GenerateIndex)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  Installation &installation = TheInstallation();
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nInstallation of %d pages of %d items over %d nodes; our cost / bare cost of the same files:\n",
              installation.shape.pages, installation.shape.itemsPerPage, installation.shape.nodes);
  reporter.Print({{"Generating the index (vs. parse of every page, metadata and catalog file)", "BM_GenerateIndex",
                   "BM_BareParseOfSources"}});
  benchmark::Shutdown();
  return 0;
}
