//===- KELPrefsFrameSession.h - The Preferences window of the host -*- C++ -*-===//
#pragma once

#include "KELDlgDocument.h"
#include "KELPrefsFrameControlIndex.h"
#include "KELPrefsFrameHiddenParts.h"
#include "KELSmartPtr.h"

#include <nlohmann/json.hpp>

#include <string>

class KELPrefsFrameLibrary;
class KELPrefsFrameQuestions;
class KELPrefsFrameRecordFile;

/// The Preferences window as the host drives it: opened through the
/// library's manager, given the user's actions, and read back as a JSON
/// snapshot. Every action is appended to the record file when one is given.
/// All calls belong on the user-interface thread.
///
/// Each action answers {"status", "messages", "revision"} and the window's
/// model {"open", "texts", "recording", "snapshot"}: "messages" holds what
/// the library reported on standard error meanwhile (a save that failed
/// names its file and the cause there); "snapshot" is the window's component
/// and view trees as shown (a hidden component is written without what it
/// holds), or null once the window is closed; "controls" the control forms
/// of its shown items by item chain, "dialogs" the widget snapshots of the
/// option dialogs the window holds open. Every answer has a new revision.
/// When the client says it holds the model of the last answer (PatchFrom),
/// the model is replaced by {"base": that revision, "patch": what changed}
/// (KELPrefsFrameAnswerPatch), unless the whole model is the smaller text;
/// what the client holds of a component hidden since stays in its model.
/// The widget tree "view" holds what the browser reads of each widget
/// (KELPrefsFrameAnswerView), unless the session answers whole views.
///
/// An event names the window's component by its chain, or, with "window"
/// set to a control instance of an item, a component of that control.
class KELPrefsFrameSession {
public:
  /// The instance name the manager gives the window.
  static constexpr const char *WindowInstance = "pPreferenceContainer";

  /// `questions`, when given, are the notification windows answered in the
  /// browser; their answers go into the record with the action that asked.
  KELPrefsFrameSession(KELPrefsFrameLibrary &library, KELPrefsFrameRecordFile *record,
                       KELPrefsFrameQuestions *questions = nullptr);

  /// Builds the window on the tree path `path` (may be empty).
  nlohmann::json Open(const std::string &path);
  /// Delivers one window event ({"component", "event", "items", "value"}).
  nlohmann::json Dispatch(const nlohmann::json &event);
  /// Delivers the user's input to the option dialog the window holds open
  /// ({"dialog", "widget", "event", "value"}): to the dialog itself
  /// ("StandardButton" with the button's value, "Escape") or to its widget
  /// `widget` (a choice's "Click"). Only the modal dialog in front takes
  /// input; any other is refused with E_FAIL.
  nlohmann::json DialogInput(const nlohmann::json &input);
  /// Expands or collapses the page whose component is at `component`.
  nlohmann::json Expand(const std::string &component, bool expanded);
  /// Writes a checkpoint of the page expanded last (the window's
  /// "ODTChecker" event); in a replay it is compared with the capture's.
  nlohmann::json Checkpoint();
  /// The current state without acting: always the whole model, which is
  /// what a client that missed a revision asks for.
  nlohmann::json Snapshot();
  /// The client that sent the next action holds the model of revision
  /// `base`: the next answer patches it if it is the last answer given.
  void PatchFrom(long base) { _base = base; }
  /// Plays one recorded action back; its answer as above. A change of a
  /// masked field was recorded without its value and is not played: it
  /// answers the status the captured run answered.
  nlohmann::json Play(const nlohmann::json &action);
  /// Answers each widget whole, as the widget snapshot writes it, rather
  /// than what the browser reads of it: for a listing of the window, or to
  /// compare what the browser draws from either.
  void AnswerWholeViews(bool whole) { _wholeViews = whole; }
  /// Ends the window if it is still open (the host is quitting).
  void Shutdown();
  /// Keeps what was reported before the window could answer (while it
  /// started: a corrupt settings file kept aside, for one): the next answer
  /// carries these messages first.
  void KeepMessages(const std::string &messages) { _kept += messages; }

  bool IsOpen() const;
  /// Hosts the window in `document` (held until Shutdown): the snapshot
  /// tells its title and viewer.
  void HostInLightDocument(KELDlgDocument *document);

private:
  /// Runs `action` and records `record` with its status. The record is read
  /// once the action is done, so that the action may still complete it.
  template <class Action> nlohmann::json Act(const nlohmann::json &record, Action action);
  nlohmann::json Answer(long status, const std::string &messages);
  /// The window's model as shown now.
  nlohmann::json Model();
  /// The answer to an action for a closed window: its closed state, not an error.
  nlohmann::json Closed();

  KELPrefsFrameControlIndex _controls;
  KELPrefsFrameLibrary &_library;
  KELPrefsFrameRecordFile *_record;
  KELPrefsFrameQuestions *_questions;
  KELSmartPtr<KELDlgDocument> _document;
  long _revision = 0;
  /// The model of the last answer, of revision `_answeredRevision`, its
  /// hidden parts packed (KELPrefsFrameHiddenParts).
  nlohmann::json _answered;
  KELPrefsFrameHiddenParts _hiddenParts;
  long _answeredRevision = -1;
  long _base = -1;
  bool _wholeViews = false;
  std::string _kept;
};
