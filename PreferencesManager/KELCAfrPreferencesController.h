//===- KELCAfrPreferencesController.h - Receiver of the window's events -*- C++ -*-===//
#pragma once

#include "KELAdapterCAfrComponentController.h"
#include "KELAfrODTCheckpointWriter.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <vector>

class KELAfrModelBase;
class KELCAfrComponentControllerArg;
class KELCAfrPreferencesManager;
class KELICAfrComponent;
class KELObjectModel;
class KELVidFraDialog;

/// The controller of the Preferences window: every event of the window's
/// components reaches OnComponentEvent, which runs the handler its event
/// table names for the event id and the class of the component's
/// implementation. A tree selection shows the selected node, a tab switch
/// shows again the path last shown in that tree, a value change marks the
/// item's page as the last expanded one, Apply saves, OK saves and closes,
/// Close rolls back and closes; Reset and Dump open their option dialogs.
///
/// A save that fails keeps the window open and the values typed; the
/// handler answers the failure status and the text is kept for the host
/// (KELAfrPreferencesSave). Events without a handler are ignored.
class KELCAfrPreferencesController : public KELAdapterCAfrComponentController {
  KEL_DECLARE_CLASS(KELCAfrPreferencesController)
public:
  KELCAfrPreferencesController();

  /// E_FAIL without an argument, without a component, and for a tree
  /// selection of the path already shown; otherwise the handler's status,
  /// or S_OK for an event the table does not name.
  HRESULT OnComponentEvent(KELCAfrComponentControllerArg *arg) override;

  const KELString &GetLastSelectedPath() const { return _LastSelectedPath; }
  const KELString &GetMainTreePath() const { return _MainTreePath; }
  const KELString &GetAllTreePath() const { return _AllTreePath; }
  KELVidFraDialog *GetResetDialog() const { return _ResetDialog.Get(); }
  const KELUnicodeString &GetResetMode() const { return _ResetMode; }
  KELVidFraDialog *GetDumpDialog() const { return _DumpDialog.Get(); }
  const KELUnicodeString &GetDumpMode() const { return _DumpMode; }

  /// Refreshes the expanded pages of the current node from their repositories.
  void PlaceHolderRefresh();

  // --- Reset and export (the accept buttons of the option dialogs) -------

  /// Resets the settings of the scope chosen in the Reset dialog to their
  /// administrator values (a setting an administrator locked keeps its
  /// value), ends the dialog and sends SETTINGS_RESET.
  HRESULT ResetAccepted();
  /// Exports the values of the scope chosen in the Dump dialog to macro
  /// files and ends the dialog; no value changes.
  HRESULT DumpAccepted();
  /// Resets the last expanded page, shown and off screen; nothing when no
  /// page was expanded.
  void ResetCurrentPage();
  /// Resets every page of the active path, shown and off screen.
  void ResetCurrentNode();
  /// Resets the page (or the pages of the form) of component `identifier`
  /// and finishes their views; a missing component is skipped.
  void ResetPageComponent(const KELString &identifier);
  /// Instantiates a twin of the page component `identifier` from the file
  /// and class it came from, as `identifier` + "_forDumpAndReset"; the
  /// twin's name, or an empty text when the component does not exist or
  /// tells no origin (a page never shown has no twin).
  KELString CreateOffScreenInstance(const KELString &identifier);
  /// Writes the settings of the page `component` shows (or of the page
  /// container's element `identifier`) to the macro file named after the
  /// page's file, and reports where it went on standard error.
  void ExportPage(KELICAfrComponent *component, const KELString &identifier);
  /// Applies the profile named by "ProfileName" of "UserProfileRepository",
  /// then refreshes the shown pages.
  void ApplyUserProfile();
  /// The identifier of the component of the page file at `pagePath`, in the
  /// controller's reading of the search naming.
  static KELString PageIdentifierOf(const KELString &pagePath);
  /// The controller's reading of the feature switch "PrefrerenceSearch".
  static bool IsPreferenceSearch();

  // --- Checkpoints of a recorded run (KELCAfrPreferencesControllerCheckpoint.cpp)

  /// Writes the next numbered checkpoint dump of the page expanded last and,
  /// in a replay, compares it with the capture's and ends the replay with
  /// exit code 120 when they differ. 0, or E_FAIL when the capture
  /// directory "ADL_ODT_REF" is not set.
  long WriteODTCheckpoint();
  /// Compares the files of the last checkpoint: 0 when equal, else 1 with the report.
  int CompareODTCheckpoint();
  const KELAfrODTCheckpointWriter &GetCheckpointWriter() const { return _Checkpoints; }

  /// Registers the factory and the controller interface.
  static void Register(KELObjectModel &model);

protected:
  /// Closes the option dialogs still open.
  ~KELCAfrPreferencesController() override;

private:
  using Handler = HRESULT (KELCAfrPreferencesController::*)(KELCAfrComponentControllerArg &arg);
  /// Which components a row of the event table takes.
  enum class Source { Tree, ToolbarOrWindow, Form, NotToolbarOrWindow };
  struct EventRow {
    Source source;
    const char *eventId;
    Handler handler;
  };
  static const std::vector<EventRow> &EventTable();
  static bool Matches(Source source, const KELString &className);

  HRESULT OnTreeSelection(KELCAfrComponentControllerArg &arg);
  HRESULT OnApply(KELCAfrComponentControllerArg &arg);
  HRESULT OnOk(KELCAfrComponentControllerArg &arg);
  HRESULT OnClose(KELCAfrComponentControllerArg &arg);
  HRESULT OnReset(KELCAfrComponentControllerArg &arg);
  HRESULT OnDump(KELCAfrComponentControllerArg &arg);
  HRESULT OnValueChanged(KELCAfrComponentControllerArg &arg);
  HRESULT OnTabSwitch(KELCAfrComponentControllerArg &arg);
  HRESULT OnODTChecker(KELCAfrComponentControllerArg &arg);

  /// Several nodes selected in the new tree format: their paths with pages, shown together.
  void ShowSeveralNodes(const std::vector<KELSmartPtr<KELBaseUnknown>> &selected);
  /// Writes "LastActivePage" and saves the visited pages; the first failure status.
  HRESULT SaveSettings();
  /// Remembers the path being left in its tree's field.
  void RememberPathLeft(bool mainTabSelected, bool newFormat);
  /// Resets the component `identifier`, then a twin of it made off screen.
  void ResetShownAndOffScreen(const KELString &identifier);
  /// Resets the repositories of every page file, then the visited pages.
  void ResetAll(KELCAfrPreferencesManager &manager);
  /// Exports the twin of `identifier` when one can be made, else the component.
  void ExportShownOrOffScreen(const KELString &identifier);
  /// Exports every page file of both trees.
  void ExportAll(KELCAfrPreferencesManager &manager);
  /// Sets "$DUMP_Reset_Condition", which the page files read while a page
  /// is instantiated for a reset or an export.
  static void SetDumpResetCondition(bool on);

  KELString _LastSelectedPath;
  KELString _MainTreePath;
  KELString _AllTreePath;
  KELSmartPtr<KELVidFraDialog> _ResetDialog;
  KELUnicodeString _ResetMode;
  KELSmartPtr<KELVidFraDialog> _DumpDialog;
  KELUnicodeString _DumpMode;
  KELAfrODTCheckpointWriter _Checkpoints;
};
