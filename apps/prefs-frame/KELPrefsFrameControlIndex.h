//===- KELPrefsFrameControlIndex.h - The control forms of the window's items -*- C++ -*-===//
#pragma once

#include "KELString.h"

#include <nlohmann/json.hpp>

#include <set>

class KELICAfrComponent;

/// Finds the control forms of the window's items. An item builds its control
/// from a template instantiated on its own, beside the window, under an
/// instance name "InstanceName<n>" counted through the process; the form
/// items that take the user's values live there, not below the window. The
/// index lists those instances and ties each to the item whose model it
/// shares, so the browser can draw the control in its item and address its
/// events.
class KELPrefsFrameControlIndex {
public:
  /// {"<item chain below the window>": {"instance": name, "component": the
  /// instance's component snapshot}} for every item that has a control.
  nlohmann::json Collect(const KELICAfrComponent &window) { return Collect(window, false); }
  /// As Collect, for the items the window shows: an item inside a hidden
  /// component is left out (a hidden item itself is not).
  nlohmann::json CollectShown(const KELICAfrComponent &window) { return Collect(window, true); }

  /// True when `instance` is a control instance the last Collect found.
  bool IsControlInstance(const KELString &instance) const { return _known.count(instance.Str()) != 0; }

private:
  nlohmann::json Collect(const KELICAfrComponent &window, bool shownOnly);

  std::set<std::string> _known;
};
