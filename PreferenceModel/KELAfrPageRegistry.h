//===- KELAfrPageRegistry.h - Pages visited while the window is open -*- C++ -*-===//
#pragma once

#include "KELAfrRepository.h"
#include "KELSmartPtr.h"
#include "KELUnicodeString.h"

#include <vector>

class KELCAfrPreferencePage;

/// The process-wide lists kept while the Preferences window is open: the
/// pages whose view was built (each once) and the extra repositories that
/// items opened beside their page's (each once, held). Apply, OK and Cancel
/// work through them. Besides, the file path of the page expanded last.
///
/// The lists exist from Create (at the start of a window build) to Release
/// (after OK and Cancel); meanwhile Exists answers true.
class KELAfrPageRegistry {
public:
  static void Create();
  static void Release();
  static bool Exists();

  static bool IsVisited(const KELCAfrPreferencePage *page);
  /// Appends `page` unless it is there; nothing without lists. An earlier
  /// instance of the same page (file and name) and repository that has left the window
  /// gives its place to `page`.
  static void AddVisited(KELCAfrPreferencePage *page);
  static std::vector<KELSmartPtr<KELCAfrPreferencePage>> GetVisitedPages();
  static void ClearVisited();

  /// Holds `repository` unless it is there; nothing without lists.
  static void RegisterTouched(const KELAfrRepository &repository);
  static void RemoveTouched(const KELAfrRepository &repository);
  static std::vector<KELAfrRepository> GetTouched();

  static KELUnicodeString GetLastExpandedPagePath();
  static void SetLastExpandedPagePath(const KELUnicodeString &path);
};
