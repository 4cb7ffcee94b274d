//===- KELAfrSearchIndexCheck.h - Every title a page shows is found by searching it -*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELUnicodeString.h"

#include <string>
#include <vector>

class KELAfrModelBase;
class KELCAfrPreferencePage;

/// Collects the titles a user sees on each page while index generation builds
/// it (the page's, and those of its shown groups, sections and items), then
/// searches each of them in the index written, the way the window searches:
/// a title whose page is not among the results is a title nobody can find.
class KELAfrSearchIndexCheck {
public:
  /// A title searched for and the page that shows it.
  struct ShownTitle {
    KELString systemPath;
    KELUnicodeString title;
  };

  /// Notes the shown titles of `page`, built from the file at `systemPath`.
  void CollectFrom(const KELString &systemPath, KELCAfrPreferencePage &page);
  const std::vector<ShownTitle> &GetShownTitles() const { return _shown; }

  /// The shown titles that a search of the index file at `indexPath`, folded
  /// for `language`, does not lead back to their page.
  std::vector<ShownTitle> Unfound(const KELString &indexPath, const KELString &language) const;

private:
  void CollectBelow(const KELString &systemPath, const KELAfrModelBase &container);
  void Note(const KELString &systemPath, const KELUnicodeString &title);

  std::vector<ShownTitle> _shown;
};
