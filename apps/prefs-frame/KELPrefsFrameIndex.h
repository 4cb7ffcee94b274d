//===- KELPrefsFrameIndex.h - The host writes and checks the search index -*- C++ -*-===//
#pragma once

#include "KELPrefsFrameHost.h"

#include <string>
#include <vector>

/// What the "index" command is asked for.
struct KELPrefsFrameIndexRequest {
  std::string output;       ///< the index folder; empty: "KELUserSettingPath", else the --settings folder
  std::string userSettings; ///< the --settings folder
  bool allLanguages = false;
  bool check = false;
};

/// The host's "index" command: writes the search index of the installation
/// for the chosen language, or for every language its catalogs hold, through
/// the library's own index generation over the built window. With a check,
/// every title shown on a page built meanwhile is searched in the index
/// written, and the titles not found are listed.
class KELPrefsFrameIndex {
public:
  /// 0 when every index was written (and, checking, every title found);
  /// 1 when a title was not found; 2 when an index could not be written.
  static int Run(const KELPrefsFrameRun &run, const KELPrefsFrameIndexRequest &request);

  /// The languages the catalog folders (";"-separated) hold: the names of
  /// their sub-folders that hold a message catalog, sorted, each once.
  static std::vector<std::string> LanguagesOf(const std::string &catalogFolders);
};
