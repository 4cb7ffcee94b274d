//===- KELAfrSearchIndexFingerprint.h - What a search index was built from -*- C++ -*-===//
#pragma once

#include "KELStatus.h"
#include "KELString.h"

#include <string>
#include <vector>

/// The fingerprint of the files a search index is built from: every page
/// description file (".xml") below the component folders, and every catalog
/// of the catalog folders that the index's language reads (the resource
/// catalogs, the message catalogs of the folders and of their language
/// sub-folder). One line per file, "<SHA-256 of its content> <kind> <folder
/// number> <path below the folder>", sorted.
///
/// Index generation writes it into a companion file beside the index
/// ("MePrefSearchIndexGerman.txt.fingerprint"), so that the index's own
/// records stay as they are; an index whose companion is missing or differs
/// from the files as they are now is stale.
class KELAfrSearchIndexFingerprint {
public:
  /// No installation holds more page files and catalogs than this; beyond
  /// it the fingerprint is refused and every index counts as stale.
  static constexpr std::size_t MostFiles = 100000;

  /// The fingerprint of the installation as it is now, for the catalog
  /// language in use; E_FAIL when there are more files than MostFiles.
  static HRESULT Compute(std::string &fingerprint);
  /// The companion file of the index at `indexPath`.
  static KELString CompanionOf(const KELString &indexPath);
  /// Writes the current fingerprint into the companion of `indexPath`.
  static HRESULT WriteBeside(const KELString &indexPath);
  /// True when the index at `indexPath` has no companion, or its companion
  /// differs from the current fingerprint.
  static bool IsStale(const KELString &indexPath);
  /// True when the index a search would read now is stale.
  static bool IsIndexToSearchStale();
  /// The lines of `recorded` and `current` that are in only one of them,
  /// "- " for a recorded one, "+ " for a current one: what changed.
  static std::vector<std::string> Changes(const std::string &recorded, const std::string &current);
};
