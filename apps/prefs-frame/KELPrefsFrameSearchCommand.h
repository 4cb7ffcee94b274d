//===- KELPrefsFrameSearchCommand.h - The host's search command -*- C++ -*-===//
#pragma once

#include "KELPrefsFrameHost.h"

#include <string>

/// `prefs-frame search TEXT`: opens the window as the browser would and
/// runs the window's own search on it; prints the system path of each
/// result page once, one a line, in result order (page title hits, then
/// group title hits, then item title hits), or with `json` an object with
/// the paths and the hits by kind. What the library traces while it opens
/// the window and searches goes to standard error, so that standard output
/// holds only the result.
class KELPrefsFrameSearchCommand {
public:
  /// 0 when the search ran (a text without match included); 2 when the
  /// window does not open or no search index file is found.
  static int Run(const KELPrefsFrameRun &run, const std::string &text, bool json);
};
