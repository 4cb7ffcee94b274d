//===- KELScriptBench.cpp - Cost of a script call round trip --------------===//
// One call of a library function with two arguments and a text result,
// through the preferences' script engine and straight on a bare engine heap.
#include "KELBenchRatio.h"
#include "KELCAfrMePreferencesECMASUniverse.h"
#include "KELEnvironment.h"

#include "duktape.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Both benchmarks run this source with text arguments, so Number converts them and String turns
// the product back: "12.5" and "4" give 50, returned as "50".
const char *const kLibrarySource =
    "function scaled(value, factor) { return String(Number(value) * Number(factor)); }\n";

// A script folder of its own under the temporary folder, for the process.
std::filesystem::path ScriptRoot() {
  // Built on the first call only; later calls return the same path, which lets main remove the
  // very folder the benchmark used.
  static const std::filesystem::path root = [] {
    auto path = std::filesystem::temp_directory_path() / ("kel-script-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "resources" / "scripts");
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the path is handed out.
    std::ofstream(path / "resources" / "scripts" / "Bench.js") << kLibrarySource;
    return path;
  }();
  return root;
}

void BM_UniverseCall(benchmark::State &state) {
  setenv("KELInstallationRoot", ScriptRoot().c_str(), 1);
  // Must follow setenv and come before the universe is fetched, so that no earlier value of the
  // root is used.
  KELEnvironment::ForgetKeptValues();
  auto *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1);
  KELListValKELUnicodeString arguments{KELUnicodeString("12.5"), KELUnicodeString("4")};
  for (auto _ : state) {
    universe->SetArgumentList(arguments);
    KELUnicodeString result = universe->GetControlValueFromJS("Bench", "MyPage", "scaled", KELUnicodeString());
    benchmark::DoNotOptimize(result);
  }
  if (universe->GetLastMessage().IsEmpty() == false)
    state.SkipWithError(universe->GetLastMessage().ConvertToChar());
  universe->Release();
}
BENCHMARK(BM_UniverseCall);

void BM_BareEngineCall(benchmark::State &state) {
  duk_context *context = duk_create_heap_default();
  // Compiled once outside the timed loop; it leaves `scaled` as a global and nothing on the value
  // stack.
  duk_peval_string_noresult(context, kLibrarySource);
  for (auto _ : state) {
    duk_get_global_string(context, "scaled");
    duk_push_string(context, "12.5");
    duk_push_string(context, "4");
    // Takes the function and both arguments off the stack and leaves one value in their place.
    duk_pcall(context, 2);
    duk_size_t length = 0;
    const char *text = duk_safe_to_lstring(context, -1, &length);
    // Copied before the pop, because the engine owns `text` and may free it once the value leaves
    // the stack.
    std::string result(text, length);
    benchmark::DoNotOptimize(result);
    duk_pop(context);
  }
  duk_destroy_heap(context);
}
BENCHMARK(BM_BareEngineCall);
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.Print({{"script call round trip against the bare engine call", "BM_UniverseCall", "BM_BareEngineCall"}});
  benchmark::Shutdown();
  std::filesystem::remove_all(ScriptRoot());
  return 0;
}
