//===- KELAfrPrefDumpModel.h - Pages of the model as dumps see them -*- C++ -*-===//
#pragma once

#include "KELAfrPrefDumpPage.h"
#include "KELString.h"

#include <vector>

class KELAfrModelBase;
class KELCAfrPreferencePage;
class KELICAfrComponent;

/// Describes pages of the model for the dump writer: the items, item groups
/// and more-options sections of a page, and the pages a dump writes for a
/// page component.
class KELAfrPrefDumpModel {
public:
  /// `first` and its following siblings, each with what lies below it; a
  /// node that is neither an item, a group nor a section is kept as Other
  /// and its children are not visited.
  static std::vector<KELAfrPrefDumpNode> Nodes(KELAfrModelBase *first);
  /// `page` with its title, `path` and its content.
  static KELAfrPrefDumpPage Page(KELCAfrPreferencePage &page, const KELString &path);

  /// The pages a command dump writes for `component`: its page, or the
  /// pages of a form up to and including the first expanded one (all of them
  /// when none is); the last one written is marked expanded. None without a
  /// component or a page.
  static std::vector<KELCAfrPreferencePage *> CommandPages(KELICAfrComponent *component);
  /// The page a checkpoint writes for the component `identifier`: its page,
  /// the expanded page of its form (or the form's last page), else its first
  /// child component holding a page, else the element `identifier` of
  /// `container` (may be null) when it holds a page. Its own page and a
  /// form's expanded page are marked expanded. Null when nothing is found.
  static KELCAfrPreferencePage *CheckpointPage(const KELString &identifier, KELICAfrComponent *container);
  /// The identifier of the component of the page file at `pagePath`, with
  /// the search naming on or off.
  static KELString PageIdentifier(const KELString &pagePath, bool preferenceSearch);
};
