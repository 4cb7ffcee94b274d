//===- KELPrefsFrameLibrary.h - The preference library, loaded at run time -*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELStatus.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <string>

class KELCAfrPreferencesManager;
class KELDlgDocument;

/// The preference library as the host sees it: a shared library opened at
/// run time, its classes registered with the object model, and the
/// manager's entry points found by their exported names.
class KELPrefsFrameLibrary {
public:
  KELPrefsFrameLibrary() = default;
  KELPrefsFrameLibrary(const KELPrefsFrameLibrary &) = delete;
  KELPrefsFrameLibrary &operator=(const KELPrefsFrameLibrary &) = delete;

  /// Opens the library at `path`, finds its entry points and registers its
  /// classes. False with `error` naming the library and what is missing.
  bool Load(const std::string &path, std::string &error);
  bool IsLoaded() const { return _build != nullptr; }

  /// GetPreferencesManager() then Build(path); the status of Build, or
  /// E_FAIL when no manager could be made.
  long Build(const KELString &path);
  /// DestroyManager(): the window and its pages go.
  void Destroy();
  /// A new light document of the library (one reference, the caller's), or
  /// null when the library makes none.
  KELDlgDocument *OpenLightDocument();

  /// The window's search: SearchIndex(text, results) on the manager; false
  /// when there is no manager.
  bool Search(const KELUnicodeString &text, KELListValKELUnicodeString &results);
  /// GetSearchState(text) on the manager: 1 while a search result is shown;
  /// 0, too, without a manager.
  int SearchState();
  /// The hits of the last search by kind (GetSearchHits); false without a manager.
  bool SearchHits(KELListValKELUnicodeString &pages, KELListValKELUnicodeString &groups,
                  KELListValKELUnicodeString &items);
  /// DumpPrefXMLDataToFile(file) on the manager: the command dump of the
  /// page expanded last; false when there is no manager.
  bool DumpLastPage(const KELUnicodeString &file);

private:
  using RegisterFunction = HRESULT (*)();
  using ManagerFunction = KELCAfrPreferencesManager *(*)();
  // A non-static member called through its symbol: the object comes first.
  using BuildFunction = long (*)(KELCAfrPreferencesManager *, KELString);
  using DestroyFunction = int (*)(int);
  using SearchFunction = void (*)(KELCAfrPreferencesManager *, KELUnicodeString &, KELListValKELUnicodeString &);
  using HitsFunction = void (*)(const KELCAfrPreferencesManager *, KELListValKELUnicodeString &,
                                KELListValKELUnicodeString &, KELListValKELUnicodeString &);

  void *_handle = nullptr;
  ManagerFunction _getManager = nullptr;
  BuildFunction _build = nullptr;
  DestroyFunction _destroy = nullptr;
  SearchFunction _search = nullptr;
  HitsFunction _searchHits = nullptr;
  using StateFunction = int (*)(const KELCAfrPreferencesManager *, KELUnicodeString &);
  StateFunction _searchState = nullptr;
  using DumpFunction = void (*)(KELCAfrPreferencesManager *, const KELUnicodeString *);
  DumpFunction _dump = nullptr;
};
