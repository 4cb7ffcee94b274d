//===- KELAfrSearchIndexLimits.h - How much of an index file is read -*- C++ -*-===//
#pragma once

#include <cstddef>
#include <cstdint>

/// The bounds of a search index file that is read: far above what an
/// installation writes (some kilobytes per page, one record per page).
struct KELAfrSearchIndexLimits {
  std::int64_t fileBytes = 64 * 1024 * 1024;
  std::size_t records = 200000;
  std::size_t entryBytes = 64 * 1024;
};
