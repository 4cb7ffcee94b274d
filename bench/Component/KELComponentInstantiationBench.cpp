//===- KELComponentInstantiationBench.cpp - Cost of instantiating a page --===//
#include "KELBenchRatio.h"
#include "KELCAfrComponentServices.h"
#include "KELPlatformRegistration.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// Times making a component page from its XML description, once with the parsed files forgotten
// before each pass and once with them kept, against a bare pugixml parse of the same file. The
// first call of Page writes the description into a temporary folder and names that folder to the
// component services; the folder goes when the process exits. Both instantiation benchmarks share
// Instantiate, which makes the page and deletes it again under one fixed id, so no pass leaves a
// page for the next. The platform classes are registered in main before a benchmark runs.
constexpr int kItems = 100;

// A page description of kItems items in groups of ten, each item with the
// properties a preference item carries.
std::string PageText() {
  std::string text = "<?xml version=\"1.0\"?>\n<CAfrComponents>\n  <Class Name=\"Benchsettings\">\n"
                     "    <Component Class=\"KELCAfrForm\" Name=\"BenchForm\">\n"
                     "      <Component Class=\"KELCAfrComponent\" Name=\"Bench\" Model=\"KELAfrModelRoot\">\n"
                     "        <Property Name=\"Title\" Value=\"Bench page\"/>\n        <Property Name=\"Resource\" "
                     "Value=\"Bench\"/>\n";
  // Whole groups only: 100 items give 10 groups, while a kItems of 105 would still write 100
  // items.
  for (int group = 0; group < kItems / 10; ++group) {
    text += "        <Component Class=\"KELCAfrComponent\" Name=\"Group" + std::to_string(group) +
            "\" Model=\"KELAfrModelRoot\">\n";
    for (int item = 0; item < 10; ++item) {
      // Names are unique across the page: item 7 of group 3 is Setting37.
      std::string name = "Setting" + std::to_string(group * 10 + item);
      text += "          <Component Class=\"KELCAfrComponent\" Name=\"" + name +
              "\" Model=\"KELAfrModelRoot\">\n"
              "            <Property Name=\"Title\" Value=\"Title of " +
              name +
              "\"/>\n"
              "            <Property Name=\"Resource\" Value=\"Bench\"/>\n"
              "            <Property Name=\"Visibility\" Value=\"1\"/>\n"
              "          </Component>\n";
    }
    text += "        </Component>\n";
  }
  text += "      </Component>\n    </Component>\n  </Class>\n</CAfrComponents>\n";
  return text;
}

struct PageFile {
  PageFile() {
    // The process id keeps the folders of runs at the same time apart.
    folder = fs::temp_directory_path() / ("kel-component-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    path = folder / "Bench.xml";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything parses it.
    std::ofstream(path) << PageText();
    KELCAfrComponentServices::SetComponentDirectories({KELString(folder.string())});
  }
  ~PageFile() { fs::remove_all(folder); }
  fs::path folder;
  fs::path path;
};

PageFile &Page() {
  static PageFile page;
  return page;
}

void Instantiate(benchmark::State &state) {
  KELICAfrComponent *component = nullptr;
  // The making and the deleting are both timed, so the reported cost is that of a page's whole
  // life.
  if (FAILED(KELCAfrComponentServices::KELCAfrInstantiateComponent("Bench.xml", "Benchsettings", "BenchComID",
                                                                   &component))) {
    // Leaves before the Release below, as a failed call may have set no component.
    state.SkipWithError("the page does not instantiate");
    return;
  }
  // Gives up the reference received through the out parameter before the page is deleted by its
  // id.
  component->Release();
  KELCAfrComponentServices::KELCAfrDeleteComponent("BenchComID");
}

void BM_BarePugixmlParse(benchmark::State &state) {
  // Asking for the path here also writes the file before the timing starts.
  std::string path = Page().path.string();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(path.c_str()));
  }
}
BENCHMARK(BM_BarePugixmlParse);

// Reading the file and building the page, as the first instantiation in a process does.
void BM_InstantiateFirstTime(benchmark::State &state) {
  // Called for its effect alone: the file is written and the component folder set outside the
  // timing.
  Page();
  for (auto _ : state) {
    KELCAfrComponentServices::ForgetParsedFiles();
    Instantiate(state);
  }
}
BENCHMARK(BM_InstantiateFirstTime);

// Making the page again, from what an earlier build of it did.
void BM_InstantiateAgain(benchmark::State &state) {
  // When a filter selects this benchmark alone, its first pass has no earlier build to draw on.
  Page();
  for (auto _ : state)
    Instantiate(state);
}
BENCHMARK(BM_InstantiateAgain);
} // namespace

int main(int argc, char **argv) {
  // The page description names its classes as text, so they are registered before the first
  // instantiation.
  KELPlatformRegisterClasses();
  benchmark::Initialize(&argc, argv);
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nPage of %d items, our cost / bare pugixml parse of the same file:\n", kItems);
  reporter.Print({{"first instantiation (read + build)", "BM_InstantiateFirstTime", "BM_BarePugixmlParse"},
                  {"later instantiation (from an earlier build)", "BM_InstantiateAgain", "BM_BarePugixmlParse"}});
  benchmark::Shutdown();
  return 0;
}
