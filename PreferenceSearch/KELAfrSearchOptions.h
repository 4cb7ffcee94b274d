//===- KELAfrSearchOptions.h - The options a search reads ---------*- C++ -*-===//
#pragma once

#include <optional>

class KELSysSettingRepository;

/// The values of the window that the search options decide.
struct KELAfrSearchSettings {
  bool treeFilteringOff = true;
  /// Result pages a search expands; -1 for no limit.
  int pagesToExpand = -1;

  bool operator==(const KELAfrSearchSettings &other) const = default;
};

/// What a search reads before it runs: the attributes of the system
/// repository "PreferencesSearchOptions" (each empty when unreadable) and the
/// two facts of the platform that change their effect.
struct KELAfrSearchOptions {
  bool repositoryExists = false;
  std::optional<int> treeFiltering;         ///< "TreeFiltering"
  std::optional<int> pageExpandOptions;     ///< "PageExpandOptions"
  std::optional<int> numberOfPagesToExpand; ///< "NumberOfPagesToExpand"
  bool expandAllAppPreferencePages = false; ///< feature switch "MePreferenceExpandAllAppPreferencePages"
  bool a2x = false;                         ///< the platform's isA2X()

  /// Reads `repository` (null: it does not exist) and the platform's facts.
  static KELAfrSearchOptions ReadFrom(KELSysSettingRepository *repository);
  /// Opens "PreferencesSearchOptions" and reads it.
  static KELAfrSearchOptions Read();

  /// `current` changed by these options: "TreeFiltering" 1 turns filtering
  /// on, anything else off; "PageExpandOptions" 0 (or unreadable) expands
  /// without limit, 1 expands "NumberOfPagesToExpand" pages (1 when
  /// unreadable, and 1 unless the switch is on), other values keep the
  /// limit; A2X expands none. Without the repository nothing changes.
  KELAfrSearchSettings ApplyTo(KELAfrSearchSettings current) const;
};
