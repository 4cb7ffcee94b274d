//===- KELIAfrControlPage.h - The page as its controls see it ---*- C++ -*-===//
#pragma once

#include "KELString.h"

#include <memory>

class KELAfrCatalogTexts;
class KELSettingRepository;
class KELSysSettingRepository;

/// What a preference control asks of the page its item belongs to: the
/// page's repositories (a control given none by its item takes the page's,
/// once at construction and again before every write) and the page's own
/// resource file, where help texts and titles are looked up when no node
/// around the control's form names one. The page implements it; the control
/// keeps a plain pointer, since the page outlives the controls of its items.
class KELIAfrControlPage {
public:
  /// The page's repository of the older kind, or null; no reference is added.
  virtual KELSettingRepository *GetSettingRepository() = 0;
  /// The page's repository of the newer kind, or null; no reference is added.
  virtual KELSysSettingRepository *GetSysSettingRepository() = 0;
  /// The page's own resource file; empty when it has none.
  virtual KELString GetPageResourceFile() const = 0;
  /// While the page builds its items' controls, the texts of `catalog` that
  /// every control of the build shares, so that the page fetches each of its
  /// catalogs once; null at any other time, and from a page that keeps none
  /// (a control then fetches the catalog for its own look-ups).
  virtual std::shared_ptr<const KELAfrCatalogTexts> GetBuildTexts(const KELString &) { return nullptr; }

protected:
  ~KELIAfrControlPage() = default;
};
