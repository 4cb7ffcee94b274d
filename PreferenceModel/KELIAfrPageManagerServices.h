//===- KELIAfrPageManagerServices.h - What pages ask of the manager -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELICAfrComponentController.h"
#include "KELString.h"
#include "KELUnicodeString.h"

/// The services of the preferences manager that pages and items use. The
/// manager lives above the model, so it implements this interface and
/// announces itself with SetCurrent when it is made and withdraws (SetCurrent
/// with null) in its teardown; while none is announced, pages behave as
/// "no manager": they register no help id and compute no tree path.
class KELIAfrPageManagerServices : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELIAfrPageManagerServices";

  /// The manager in place, or null; no reference is added.
  static KELIAfrPageManagerServices *GetCurrent();
  /// Announces `services` (null: the manager is gone). No reference is held:
  /// the manager must withdraw before it is destroyed.
  static void SetCurrent(KELIAfrPageManagerServices *services);

  /// True while the search index is being built: pages expanded meanwhile
  /// are not registered as visited.
  virtual bool IsBuildingSearchIndex() const = 0;
  /// 1 while a search result is shown, else 0; `text` receives the search
  /// text (lower-cased, without blanks).
  virtual int GetSearchState(KELUnicodeString &text) const = 0;
  /// True when the manager has (or makes now) its callback manager.
  virtual bool HasCallbackManager() = 0;
  /// The contextual help id the window has registered.
  virtual KELUnicodeString GetLongHelpID() const = 0;
  /// Stores `helpId` without registering it; the caller does that.
  virtual void SetLongHelpID(const KELUnicodeString &helpId) = 0;
  /// The display form of a tree path written with "/".
  virtual KELUnicodeString GetCompletePagePath(const KELUnicodeString &path) = 0;
  /// `path` in the letter case of the tree catalogs, with "/" separators.
  virtual KELString GetPathWithCorrectCase(KELString &path) = 0;
  /// The controller of the window, which hears the events of the items'
  /// control forms (their template instances stand outside the window's
  /// component tree); null while the window has none.
  virtual KELICAfrComponentController *GetPanelController() { return nullptr; }

  // --- The search, as pages, groups and items take part in it ---------------

  /// Folds the accents of `text` in place with the folding of the process's
  /// language; without a manager nothing is folded.
  virtual void GetAccentCharacterFreeString(KELUnicodeString &) {}
  /// The user leaves a search result for the page whose file is at `path`
  /// ("/"-separated): the search ends and the page's node is selected.
  virtual void LeaveSearchForPage(const KELString &) {}
  /// The same for the tree node `path` that a result group stands for; the
  /// result pages below that node are expanded.
  virtual void LeaveSearchForGroup(const KELString &) {}
};
