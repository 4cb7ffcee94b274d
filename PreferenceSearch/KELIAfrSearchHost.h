//===- KELIAfrSearchHost.h - What a search asks of the window ------*- C++ -*-===//
#pragma once

#include "KELAfrSearchOptions.h"
#include "KELString.h"

/// The steps of the window that a search runs around its own work: the
/// preferences manager implements them, a test records them. Each is called
/// at most once per search, in the order a search needs them.
class KELIAfrSearchHost {
public:
  /// Notes the expand state of the pages shown, when a search begins.
  virtual void RecordExpandStateOfPagesBeforeSearch() = 0;
  /// The search options as they stand now.
  virtual KELAfrSearchOptions ReadSearchOptions() = 0;
  virtual KELAfrSearchSettings GetSearchSettings() const = 0;
  virtual void SetSearchSettings(const KELAfrSearchSettings &settings) = 0;
  /// Shows every tree node again, before the filters are put in place.
  virtual void ShowAllTreeNodes() = 0;
  /// Puts the filter proxy on the tree `tree` ("AllPreferences", then "MainPreferences").
  virtual void InstallTreeFilterProxy(const KELString &tree) = 0;
  /// Takes the search filtering off the pages shown.
  virtual void RestorePageContent() = 0;
  /// Selects the tree path `path` ("/"-separated) again, as the search ends.
  virtual void SetSelected(const KELString &path) = 0;
  virtual void RestoreExpandStateOfPagesBeforeSearch(const KELString &path) = 0;
  virtual KELString GetActivePath() const = 0;
  virtual void SetBusyCursor() = 0;
  /// Shows the result of the search (or of the previous one, unchanged).
  virtual void PresentSearchResult() = 0;

protected:
  ~KELIAfrSearchHost() = default;
};
