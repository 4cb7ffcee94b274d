//===- KELAfrSearchHits.h - The pages a search found, by kind of hit -*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELUnicodeString.h"

/// The system paths of the pages that hold a match, one per matching entry,
/// kept apart by what matched: a page title, a group title or an item title.
struct KELAfrSearchHits {
  KELListValKELUnicodeString pages;
  KELListValKELUnicodeString groups;
  KELListValKELUnicodeString items;

  /// Page hits, then group hits, then item hits; a page holding two hits is listed twice.
  KELListValKELUnicodeString InResultOrder() const;
  /// `paths` in their order, each path once.
  static KELListValKELUnicodeString WithoutDuplicates(const KELListValKELUnicodeString &paths);
};
