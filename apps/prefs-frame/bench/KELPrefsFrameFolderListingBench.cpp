//===- KELPrefsFrameFolderListingBench.cpp - Cost of a chooser's listing --===//
// The listing the file chooser asks for (the folder read, each entry looked
// at with lstat, sorted and written as the route's JSON text) beside the bare
// system calls that read the same folder and look at the same entries.
#include "KELBenchFolder.h"
#include "KELBenchRatio.h"
#include "KELPrefsFrameFolderListing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
constexpr int Files = 2000;
constexpr int Folders = 100;

/// A folder of many files and some sub-folders, as a project folder can be.
struct ListedFolder {
  ListedFolder() {
    for (int i = 0; i < Files; ++i)
      std::ofstream(path / ("part-" + std::to_string(i) + ".kdt")) << "x";
    for (int i = 0; i < Folders; ++i)
      std::filesystem::create_directory(path / ("folder-" + std::to_string(i)));
  }
  ~ListedFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path = KELBenchFolder();
};

const ListedFolder &Folder() {
  static const ListedFolder folder;
  return folder;
}

void BM_ChooserListing(benchmark::State &state) {
  const std::string path = Folder().path.string();
  for (auto _ : state) {
    nlohmann::json listing;
    std::string error;
    KELPrefsFrameFolderListing::List(path, false, listing, error);
    benchmark::DoNotOptimize(listing.dump());
  }
}
BENCHMARK(BM_ChooserListing);

void BM_BareReadDirAndLstat(benchmark::State &state) {
  const std::string path = Folder().path.string();
  for (auto _ : state) {
    std::vector<std::pair<std::string, off_t>> entries;
    DIR *dir = opendir(path.c_str());
    while (dirent *entry = readdir(dir)) {
      struct stat info {};
      if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
        entries.emplace_back(entry->d_name, info.st_size);
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end());
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_BareReadDirAndLstat);
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCost of the chooser's listing against the bare work (%d files, %d folders):\n", Files, Folders);
  reporter.Print(
      {{"listing answered as JSON / readdir + lstat + sort", "BM_ChooserListing", "BM_BareReadDirAndLstat"}});
  benchmark::Shutdown();
  return 0;
}
