//===- KELPreferencesManagerBench.cpp - Cost of Build, of showing a node and of expanding a page ===//
#include "KELAfrPrefItem.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELBenchRatio.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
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
#include <sstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

KELPrefBenchInstallation::Shape BenchShape() { return KELPrefBenchInstallation::ShapeFromEnvironment(50); }

// The synthetic installation of this run, written once and removed at exit.
struct Installation {
  Installation() : shape(BenchShape()) {
    root = fs::temp_directory_path() / ("kel-preferences-bench-" + std::to_string(::getpid()));
    std::string error;
    ready = KELPrefBenchInstallation::Write(root, shape, KEL_SAMPLE_COMPONENTS, error);
    if (!ready) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    setenv("KELMsgCatalogPath", (root / "msgcatalog").c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    KELCatalogPath::ForgetConfiguration();
    KELSettingStore::Configure((root / "settings").string(), {});
    KELAfrPreferencesRegisterClasses();
  }
  ~Installation() {
    std::error_code code;
    fs::remove_all(root, code);
  }
  KELPrefBenchInstallation::Shape shape;
  fs::path root;
  bool ready = false;
};

Installation &TheInstallation() {
  static Installation installation;
  return installation;
}

// Forgets the parsed component files and catalogs, so that the next use reads them as a new process does.
void ForgetReadFiles() {
  KELCAfrComponentServices::ForgetParsedFiles();
  KELCatalogPath::ForgetConfiguration();
}

std::string ReadBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The message catalogs of the add-on nodes that a Build places in the Main
// tree (their display texts), found from a Build made once for it.
std::vector<fs::path> PlacedAddOnCatalogs(const Installation &installation) {
  std::vector<fs::path> catalogs;
  KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
  if (manager && manager->Build("") >= 0) {
    const KELString treeChain = manager->GetDefaultTreePath("MainPreferences") + "\\";
    for (int node = 0; node < installation.shape.nodes; ++node)
      if (manager->GetComponentFromPath(manager->GetWindow(),
                                        treeChain + KELString(KELPrefBenchInstallation::NodePath(node)), '\\'))
        catalogs.push_back(installation.root / "msgcatalog" / "English" /
                           ("BenchAddOn" + std::to_string(node) + ".KELNls"));
  }
  KELCAfrPreferencesManager::DestroyManager(0);
  ForgetReadFiles();
  return catalogs;
}

// The files a Build reads: the window file, the add-on location catalogs,
// the Main tree's message catalog and those of the add-on nodes placed.
std::vector<fs::path> BuildFilesRead(const Installation &installation) {
  std::vector<fs::path> files = KELPrefBenchInstallation::BuildFiles(installation.root, installation.shape);
  files.push_back(installation.root / "msgcatalog" / "English" / "KELCMainPreferencesTree.KELNls");
  for (fs::path &catalog : PlacedAddOnCatalogs(installation))
    files.push_back(std::move(catalog));
  return files;
}

// The folder Build lists: that of the add-on pages.
std::vector<fs::path> BuildFolders(const Installation &installation) {
  return {installation.root / "CAfrComponents" / "ADKPreferences"};
}

// Lists `folders` as a bare directory walk does, each entry's name taken.
void ListFolders(const std::vector<fs::path> &folders) {
  for (const fs::path &folder : folders)
    for (const auto &entry : fs::directory_iterator(folder))
      benchmark::DoNotOptimize(entry.path().filename().string());
}

// The bare work under Build: its folders listed, the window file parsed by
// pugixml and the catalogs it reads read.
void BM_BareBuildFiles(benchmark::State &state) {
  Installation &installation = TheInstallation();
  std::vector<fs::path> files = BuildFilesRead(installation);
  std::vector<fs::path> folders = BuildFolders(installation);
  for (auto _ : state) {
    ListFolders(folders);
    pugi::xml_document window;
    benchmark::DoNotOptimize(window.load_file(files.front().c_str()));
    for (std::size_t i = 1; i < files.size(); ++i)
      benchmark::DoNotOptimize(ReadBytes(files[i]));
  }
}
BENCHMARK(BM_BareBuildFiles)->Unit(benchmark::kMillisecond);

void BuildOnce(benchmark::State &state) {
  KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
  if (!manager || manager->Build("") < 0)
    state.SkipWithError("the window does not build");
  KELCAfrPreferencesManager::DestroyManager(0);
}

// A manager made, built (window, add-on nodes) and torn down, reading every file as a new process does.
void BM_BuildFirstTime(benchmark::State &state) {
  if (!TheInstallation().ready)
    return state.SkipWithError("no installation");
  for (auto _ : state) {
    ForgetReadFiles();
    BuildOnce(state);
  }
}
BENCHMARK(BM_BuildFirstTime)->Unit(benchmark::kMillisecond);

// The same with the window file and the catalogs kept from an earlier build.
void BM_BuildAgain(benchmark::State &state) {
  if (!TheInstallation().ready)
    return state.SkipWithError("no installation");
  for (auto _ : state)
    BuildOnce(state);
}
BENCHMARK(BM_BuildAgain)->Unit(benchmark::kMillisecond);

// The files behind Build on the first bench node: those of Build, the page
// files of the node with their message catalogs (the pages' titles), and
// what the expansion of its first page (the big page, first in byte order)
// reads: its settings metadata, its resource catalog and the window file
// that holds the items' control templates.
std::vector<fs::path> FirstNodeFiles(const Installation &installation) {
  std::vector<fs::path> files = BuildFilesRead(installation);
  fs::path node =
      installation.root / "CAfrComponents" / fs::path(KELPrefBenchInstallation::BigPageFile()).parent_path();
  for (const auto &entry : fs::directory_iterator(node))
    if (entry.path().extension() == ".xml") {
      files.push_back(entry.path());
      files.push_back(installation.root / "msgcatalog" / "English" / entry.path().stem().concat(".KELNls"));
    }
  files.push_back(KELPrefBenchInstallation::BigPageFiles(installation.root).back());
  files.push_back(installation.root / "msgcatalog" / "BigPage.KELRsc");
  files.push_back(installation.root / "CAfrComponents" / "PreferenceWindow_A2X.xml");
  return files;
}

// The bare work under Build on the first node: the folders of Build and the
// node's folder listed, the window files, the page files and the metadata
// parsed by pugixml, the catalogs read.
void BM_BareFirstNodeFiles(benchmark::State &state) {
  Installation &installation = TheInstallation();
  std::vector<fs::path> files = FirstNodeFiles(installation);
  std::vector<fs::path> folders = BuildFolders(installation);
  folders.push_back(installation.root / "CAfrComponents" /
                    fs::path(KELPrefBenchInstallation::BigPageFile()).parent_path());
  for (auto _ : state) {
    ListFolders(folders);
    for (const fs::path &file : files) {
      if (file.extension() == ".xml") {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(file.c_str()));
      } else {
        benchmark::DoNotOptimize(ReadBytes(file));
      }
    }
  }
}
BENCHMARK(BM_BareFirstNodeFiles)->Unit(benchmark::kMillisecond);

// Build opened on the first bench node, as a new process does: the window,
// the add-on nodes, every page of the node instantiated in the page
// container, the first page expanded and the node selected in the tree.
void BM_BuildShowingFirstNode(benchmark::State &state) {
  if (!TheInstallation().ready)
    return state.SkipWithError("no installation");
  const KELString node(KELPrefBenchInstallation::NodePath(0));
  for (auto _ : state) {
    ForgetReadFiles();
    KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
    if (!manager || manager->Build(node) < 0 || manager->GetPageInstances().IsEmpty()) {
      state.SkipWithError("the first node is not shown");
      break;
    }
    KELCAfrPreferencesManager::DestroyManager(0);
    // The window's pages go with it, as when it is closed: the next Build
    // would otherwise start by deleting them, which a new process never does.
    KELCAfrPreferencePage::ReleasePageRegistry();
  }
}
BENCHMARK(BM_BuildShowingFirstNode)->Unit(benchmark::kMillisecond);

// The bare work under the expansion of the big page: its page file and its
// settings metadata parsed by pugixml.
void BM_BareBigPageFiles(benchmark::State &state) {
  std::vector<fs::path> files = KELPrefBenchInstallation::BigPageFiles(TheInstallation().root);
  for (auto _ : state)
    for (const fs::path &file : files) {
      pugi::xml_document document;
      benchmark::DoNotOptimize(document.load_file(file.c_str()));
    }
}
BENCHMARK(BM_BareBigPageFiles)->Unit(benchmark::kMicrosecond);

// Expanding a freshly shown page of 100 items: metadata read, control forms
// instantiated, controls built and their settings read. The page is
// instantiated and deleted outside the timing, with the manager in place
// and a fresh page registry each time.
void BM_ExpandBigPage(benchmark::State &state) {
  if (!TheInstallation().ready)
    return state.SkipWithError("no installation");
  KELCAfrPreferencesManager::GetPreferencesManager();
  const KELString file(KELPrefBenchInstallation::BigPageFile());
  const KELString pageClass(KELPrefBenchInstallation::BigPageClass());
  for (auto _ : state) {
    state.PauseTiming();
    KELCAfrPreferencePage::ReleasePageRegistry();
    KELCAfrPreferencePage::CreatePageRegistry();
    KELICAfrComponent *made = nullptr;
    KELCAfrComponentServices::KELCAfrInstantiateComponent(file, pageClass, "BigPageComID", &made);
    auto component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    auto *page = component ? dynamic_cast<KELCAfrPreferencePage *>(component->GetModel()) : nullptr;
    if (!page) {
      state.SkipWithError("the big page does not instantiate");
      break;
    }
    state.ResumeTiming();
    page->SetExpandFlag(true);
    state.PauseTiming();
    KELAfrPrefItem *first = KELCAfrPreferencePage::FindItemByName(page, "Setting0");
    if (!first || !first->GetControl()) {
      state.SkipWithError("the expansion built no control");
      break;
    }
    component.Reset();
    KELCAfrComponentServices::KELCAfrDeleteComponent("BigPageComID");
    state.ResumeTiming();
  }
  KELCAfrPreferencePage::ReleasePageRegistry();
  KELCAfrPreferencesManager::DestroyManager(0);
}
BENCHMARK(BM_ExpandBigPage)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  Installation &installation = TheInstallation();
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nInstallation of %d pages of %d items over %d nodes; our cost / bare cost of the same files:\n",
              installation.shape.pages, installation.shape.itemsPerPage, installation.shape.nodes);
  reporter.Print({
      {"Build, first time (vs. listing + window parse + catalog reads)", "BM_BuildFirstTime", "BM_BareBuildFiles"},
      {"Build, files kept (vs. the same)", "BM_BuildAgain", "BM_BareBuildFiles"},
      {"Build showing the first node (vs. listing + parse of its files)", "BM_BuildShowingFirstNode",
       "BM_BareFirstNodeFiles"},
      {"Expanding the 100-item page (vs. page + metadata parse)", "BM_ExpandBigPage", "BM_BareBigPageFiles"},
  });
  benchmark::Shutdown();
  return 0;
}
