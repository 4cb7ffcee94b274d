//===- KELSettingsBench.cpp - Cost of saving a settings repository --------===//
//
// Saving a repository of 1,000 settings (one setting changed each time, so
// that every save writes) against the bare calls underneath: writing the same
// bytes and fsyncing them; and, to show what the crash-safe protocol itself
// costs, the same bare write followed by a rename and a folder fsync.
#include "KELBenchFolder.h"
#include "KELBenchRatio.h"
#include "KELSettingFile.h"
#include "KELSettingStore.h"
#include "KELSysSettingRepository.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int SettingCount = 1000;

/// The bytes of the repository's file in `folder` as the last save left them.
std::string SavedBytes(const std::filesystem::path &folder) {
  std::ifstream in(folder / "Bench.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A user folder with the repository "Bench" of SettingCount settings, saved once.
struct Fixture {
  std::filesystem::path Folder;
  KELSysSettingRepository *Repository = nullptr;
  std::string Bytes;

  static Fixture &Get() {
    static Fixture fixture;
    return fixture;
  }

private:
  Fixture() {
    Folder = KELBenchFolder();
    KELSettingStore::Configure(Folder.string(), {});
    Repository = KELSysSettingRepository::GetRepository("Bench", 0);
    for (int i = 0; i < SettingCount; ++i) {
      std::string name = "Setting" + std::to_string(i);
      switch (i % 4) {
      case 0: {
        int v = i;
        Repository->WriteAttr(name, &v, 1);
        break;
      }
      case 1: {
        unsigned colour[3] = {255u, static_cast<unsigned>(i % 256), 0u};
        Repository->WriteAttr(name, colour, 3);
        break;
      }
      case 2: {
        double v = i * 0.001;
        Repository->WriteAttr(name, &v, 1);
        break;
      }
      default: {
        KELString text("/some/path/of/setting/" + std::to_string(i));
        Repository->WriteAttr(name, &text);
        break;
      }
      }
    }
    if (FAILED(Repository->SaveRepository(nullptr)))
      std::abort();
    Bytes = SavedBytes(Folder);
  }
};

/// One save of the repository, one setting changed so that it writes.
bool SaveOnce(Fixture &fixture) {
  static int changed = 0;
  ++changed;
  fixture.Repository->WriteAttr("Setting0", &changed, 1);
  return SUCCEEDED(fixture.Repository->SaveRepository(nullptr));
}

/// The same bytes written and fsynced with bare calls.
bool BareWrite(const std::string &path, const std::string &bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

/// The bare write, then a rename over the file and a folder fsync.
bool BareAtomicReplace(Fixture &fixture) {
  std::string path = (fixture.Folder / "Bare.json").string(), temporary = path + ".tmp";
  bool ok = BareWrite(temporary, fixture.Bytes) && ::rename(temporary.c_str(), path.c_str()) == 0;
  int folder = ::open(fixture.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = ok && folder >= 0 && ::fsync(folder) == 0;
  if (folder >= 0)
    ::close(folder);
  return ok;
}

void BM_SaveRepository(benchmark::State &state) {
  Fixture &fixture = Fixture::Get();
  for (auto _ : state)
    if (!SaveOnce(fixture))
      state.SkipWithError("save failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.Bytes.size()));
}
BENCHMARK(BM_SaveRepository)->Unit(benchmark::kMicrosecond);

/// The text of the repository's file alone, from its settings: what a save
/// costs beyond the calls of a bare replace.
void BM_SerializeSettings(benchmark::State &state) {
  Fixture &fixture = Fixture::Get();
  auto layer = KELParseSettingFile(fixture.Bytes);
  if (!layer) {
    state.SkipWithError("the saved file does not parse");
    return;
  }
  // Into one text again and again, as a repository's saves write it.
  std::string text;
  for (auto _ : state) {
    KELSerializeSettingFile(*layer, text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.Bytes.size()));
}
BENCHMARK(BM_SerializeSettings)->Unit(benchmark::kMicrosecond);

void BM_BareWriteFsync(benchmark::State &state) {
  Fixture &fixture = Fixture::Get();
  std::string path = (fixture.Folder / "Bare.json").string();
  for (auto _ : state)
    if (!BareWrite(path, fixture.Bytes))
      state.SkipWithError("write failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.Bytes.size()));
}
BENCHMARK(BM_BareWriteFsync)->Unit(benchmark::kMicrosecond);

void BM_BareAtomicReplace(benchmark::State &state) {
  Fixture &fixture = Fixture::Get();
  for (auto _ : state)
    if (!BareAtomicReplace(fixture))
      state.SkipWithError("replace failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.Bytes.size()));
}
BENCHMARK(BM_BareAtomicReplace)->Unit(benchmark::kMicrosecond);

/// fsync's time swings with whatever else uses the disk, so the three are also
/// timed in turn, round after round, and compared by their medians. Each round
/// takes them in another order (what runs just before a replace changes what
/// the disk has left to do), and the bare calls write the very bytes the save
/// wrote in the same round.
void PrintInterleaved(int rounds) {
  Fixture &fixture = Fixture::Get();
  std::string bare = (fixture.Folder / "Bare.json").string();
  std::vector<double> save, write, replace;
  auto time = [](std::vector<double> &into, auto &&work) {
    auto start = std::chrono::steady_clock::now();
    work();
    into.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  };
  const std::string initialBytes = fixture.Bytes;
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 3; ++turn)
      switch ((round + turn) % 3) {
      case 0:
        time(save, [&] { SaveOnce(fixture); });
        fixture.Bytes = SavedBytes(fixture.Folder);
        break;
      case 1:
        time(write, [&] { BareWrite(bare, fixture.Bytes); });
        break;
      default:
        time(replace, [&] { BareAtomicReplace(fixture); });
        break;
      }
  }
  fixture.Bytes = initialBytes;
  auto median = [](std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  auto least = [](const std::vector<double> &times) { return *std::min_element(times.begin(), times.end()); };
  double s = median(save), w = median(write), r = median(replace);
  std::printf("interleaved, median of %d rounds: save %.0f us, bare write+fsync %.0f us, bare atomic replace %.0f us\n",
              rounds, s, w, r);
  std::printf(
      "interleaved, minimum of %d rounds: save %.0f us, bare write+fsync %.0f us, bare atomic replace %.0f us\n",
      rounds, least(save), least(write), least(replace));
  KELBenchRatio::PrintLine("saving a repository against writing and fsyncing its bytes", s / w);
  KELBenchRatio::PrintLine("saving a repository against a bare atomic replace", s / r);
  KELBenchRatio::PrintLine("the same, minimum against minimum", least(save) / least(replace));
}
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nrepository of %d settings, %zu bytes\n", SettingCount, Fixture::Get().Bytes.size());
  reporter.Print(
      {{"saving a repository against writing and fsyncing its bytes", "BM_SaveRepository", "BM_BareWriteFsync"},
       {"saving a repository against a bare atomic replace", "BM_SaveRepository", "BM_BareAtomicReplace"}});
  reporter.Print({{"the same, processor time only", "BM_SaveRepository", "BM_BareWriteFsync"}},
                 KELBenchRatio::Clock::Processor);
  std::printf("\n");
  PrintInterleaved(300);
  Fixture::Get().Repository->Release();
  std::filesystem::remove_all(Fixture::Get().Folder);
  benchmark::Shutdown();
  return 0;
}
