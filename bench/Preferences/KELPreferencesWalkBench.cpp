//===- KELPreferencesWalkBench.cpp - Selecting every node in turn, at growing sizes ===//
// The full walk: a window built, then each tree node of the synthetic
// installation selected one after the other, at 100, 1,000 and 5,000 pages
// (twenty pages a node). A walk that grows only with the pages costs the same
// per page at every size; the table prints each size's cost per page made by
// the walk beside that of the smallest.
#include "KELAfrPreferencesRegistration.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesManager.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELPrefBenchInstallation.h"
#include "KELSettingStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr int PagesPerNode = 20;
constexpr int ItemsPerPage = 5;
const int Sizes[] = {100, 1000, 5000};

/// One synthetic installation of `pages` pages, written on first use and
/// removed at exit.
struct Installation {
  explicit Installation(int pages) {
    shape.pages = pages;
    shape.nodes = pages / PagesPerNode;
    shape.itemsPerPage = ItemsPerPage;
    root = fs::temp_directory_path() / ("kel-walk-bench-" + std::to_string(::getpid()) + "-" + std::to_string(pages));
    std::string error;
    ready = KELPrefBenchInstallation::Write(root, shape, KEL_SAMPLE_COMPONENTS, error);
    if (!ready)
      std::fprintf(stderr, "%s\n", error.c_str());
  }
  ~Installation() {
    std::error_code code;
    fs::remove_all(root, code);
  }
  /// Points the catalogs, the component files and the settings at this installation.
  void Use() const {
    setenv("KELMsgCatalogPath", (root / "msgcatalog").c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    KELCatalogPath::ForgetConfiguration();
    KELCAfrComponentServices::ForgetParsedFiles();
    KELSettingStore::Configure((root / "settings").string(), {});
  }
  KELPrefBenchInstallation::Shape shape;
  fs::path root;
  bool ready = false;
};

Installation &InstallationOf(int pages) {
  static std::map<int, std::unique_ptr<Installation>> installations;
  auto &made = installations[pages];
  if (!made)
    made = std::make_unique<Installation>(pages);
  return *made;
}

// Each iteration builds the window on the first node (not timed), then
// selects every other node in turn. The counters are the installation's pages
// and the pages the timed walk made: the cost per page is the time over the
// latter, since the first node's pages are made by the window's build.
void BM_WalkEveryNode(benchmark::State &state) {
  Installation &installation = InstallationOf(static_cast<int>(state.range(0)));
  if (!installation.ready)
    return state.SkipWithError("no installation");
  installation.Use();
  int walked = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
    if (!manager || manager->Build(KELString(KELPrefBenchInstallation::NodePath(0))) < 0) {
      state.SkipWithError("the window does not build");
      break;
    }
    const int built = manager->GetPageInstances().Size();
    state.ResumeTiming();
    for (int node = 1; node < installation.shape.nodes; ++node)
      manager->SetSelected(KELString(KELPrefBenchInstallation::NodePath(node)));
    state.PauseTiming();
    if (manager->GetPageInstances().Size() < installation.shape.pages) {
      state.SkipWithError("the walk did not show every page");
      break;
    }
    walked = manager->GetPageInstances().Size() - built;
    KELCAfrPreferencesManager::DestroyManager(0);
    KELCAfrPreferencePage::ReleasePageRegistry();
    state.ResumeTiming();
  }
  state.counters["pages"] = installation.shape.pages;
  state.counters["walked"] = walked;
}
BENCHMARK(BM_WalkEveryNode)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// A console reporter that keeps each size's fastest and median walk, per page.
class PerPageReporter : public benchmark::ConsoleReporter {
public:
  struct Figures {
    double min = 0;
    double median = 0;
  };
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      auto pages = run.counters.find("pages"), walked = run.counters.find("walked");
      if (run.error_occurred || pages == run.counters.end() || walked == run.counters.end() ||
          walked->second.value <= 0)
        continue;
      const double perPage =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) / walked->second.value;
      Figures &figures = _figures[static_cast<int>(pages->second.value)];
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        figures.median = perPage;
      else if (run.run_type == Run::RT_Iteration)
        figures.min = figures.min > 0 ? std::min(figures.min, perPage) : perPage;
    }
  }
  Figures Of(int pages) const {
    auto found = _figures.find(pages);
    return found == _figures.end() ? Figures{} : found->second;
  }

private:
  std::map<int, Figures> _figures;
};
} // namespace

int main(int argc, char **argv) {
  // Nine walks a size unless the command line asks for another count: a
  // later flag wins over this one.
  std::vector<char *> arguments(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9";
  arguments.insert(arguments.begin() + 1, repetitions.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  KELAfrPreferencesRegisterClasses();
  PerPageReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nThe full walk, %d pages a node, %d items a page; cost per page (min / median) and its ratio to %d pages:\n",
      PagesPerNode, ItemsPerPage, Sizes[0]);
  const PerPageReporter::Figures smallest = reporter.Of(Sizes[0]);
  for (int pages : Sizes) {
    const PerPageReporter::Figures figures = reporter.Of(pages);
    if (figures.min <= 0 || smallest.min <= 0)
      continue;
    std::printf("  %5d pages: %8.3f / %8.3f ms a page   ratio min %5.2f x, median %5.2f x\n", pages, figures.min * 1e3,
                figures.median * 1e3, figures.min / smallest.min,
                smallest.median > 0 ? figures.median / smallest.median : 0.0);
  }
  benchmark::Shutdown();
  return 0;
}
