//===- KELCAfrEventSeam.h - JSON snapshot and event entry of a window -*- C++ -*-===//
#pragma once

#include "KELICAfrComponent.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

/// The seam between a window and the host or its browser front end: a JSON
/// snapshot of the window's component tree and view, and an entry point for
/// events written as JSON:
///
///   {"window": "pPreferenceContainer", "component": "FormHorizontal/MainForm",
///    "event": "ValueChanged", "items": ["Spinner1"], "value": "5"}
///
/// "component" is a chain of child names below the window, joined by "/" or
/// "\\" (empty: the window itself); "items" may be one text or a list; the
/// value may be a text, a number or a boolean. With "widget", the event is
/// the user's action on that widget of the view of the component's model
/// (the lock button of a lock, the button of a more-options section) and
/// goes through the widget as a user input: a disabled or hidden widget
/// refuses it.
class KELCAfrEventSeam {
public:
  /// {"component": the component tree, "view": the widget tree (null before
  /// the views are built)}.
  static void WriteSnapshot(const KELICAfrComponent &window, nlohmann::json &out);
  /// As WriteSnapshot, with each hidden component and widget written
  /// without its children.
  static void WriteShownSnapshot(const KELICAfrComponent &window, nlohmann::json &out);
  static std::string Snapshot(const KELICAfrComponent &window);

  /// What the seam tells of an event beside its status.
  struct Answer {
    /// Why the event was refused; empty when it was not.
    KELString error;
    /// The event names, as its first item, a field of a form item that a
    /// masked tweaker shows (a password): its value must stay out of records
    /// and logs. Told of a refused event too, as soon as its component and
    /// field are found.
    bool masked = false;
  };

  /// Delivers the event to the component it names below `window` (or below
  /// the instance named by "window" when `window` is null). Returns the
  /// component's status; E_INVALIDARG for text that is not such an event,
  /// E_FAIL for a component that is not found and E_ACCESSDENIED for a
  /// component that is disabled or inside a disabled one, with the answer's
  /// error filled.
  static HRESULT DispatchEvent(KELICAfrComponent *window, const std::string &json, Answer &answer);
  static HRESULT DispatchEvent(KELICAfrComponent *window, const std::string &json, KELString *error = nullptr);

  /// The component at `chain` below `root` (names joined by "/" or "\\"),
  /// or null as soon as a name is missing.
  static KELSmartPtr<KELICAfrComponent> FindByChain(KELICAfrComponent *root, const KELString &chain);
};
