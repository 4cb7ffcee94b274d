//===- KELBenchFolder.h - A fresh folder for a benchmark's files -*- C++ -*-===//
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

/// A new, empty folder under the temporary folder for one benchmark run's
/// files. A benchmark that cannot have one cannot measure anything, so it stops.
inline std::filesystem::path KELBenchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kel-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    std::abort();
  return pattern;
}
