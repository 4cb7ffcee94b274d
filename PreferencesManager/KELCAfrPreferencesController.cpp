//===- KELCAfrPreferencesController.cpp - Receiver of the window's events -===//
#include "KELCAfrPreferencesController.h"

#include "KELAfrPreferenceSwitch.h"
#include "KELCAfrComponentControllerArg.h"
#include "KELICAfrComponent.h"
#include "KELObjectModel.h"
#include "KELVidFraDialog.h"

// Routes the events of the window's components to their handlers through a fixed table.
// OnComponentEvent takes the event id and the class name of the sending component, and the row
// that fits both runs its handler, whose status becomes the answer. The constructor stores the
// reading of the search switch in a flag that all controllers share, and IsPreferenceSearch
// answers from that flag. The destructor takes down the option dialogs, and Register makes the
// class available to the object model.
KEL_IMPLEMENT_CLASS(KELCAfrPreferencesController, KELAdapterCAfrComponentController, "AfrProperties")

namespace {
// The flag is false until a controller is constructed. Each construction reads the switch again,
// so a later change of the switch shows here only after the next one.
bool &PreferenceSearchFlag() {
  static bool on = false;
  return on;
}
} // namespace

KELCAfrPreferencesController::KELCAfrPreferencesController() {
  PreferenceSearchFlag() = KELAfrSwitchOn("PrefrerenceSearch");
}

KELCAfrPreferencesController::~KELCAfrPreferencesController() {
  // The dialogs' callbacks reach this controller: they go with it.
  for (KELSmartPtr<KELVidFraDialog> *dialog : {&_ResetDialog, &_DumpDialog})
    if (*dialog)
      (*dialog)->Destroy();
}

bool KELCAfrPreferencesController::IsPreferenceSearch() { return PreferenceSearchFlag(); }

const std::vector<KELCAfrPreferencesController::EventRow> &KELCAfrPreferencesController::EventTable() {
  using C = KELCAfrPreferencesController;
  // Built once, on the first call. Each event id has a single row, so the order of the rows does
  // not matter; a second row for an id would make it count, since the first match wins.
  static const std::vector<EventRow> table{
      {Source::Tree, "SelectionChanged", &C::OnTreeSelection},
      {Source::ToolbarOrWindow, "Apply", &C::OnApply},
      {Source::ToolbarOrWindow, "Ok", &C::OnOk},
      {Source::ToolbarOrWindow, "Close", &C::OnClose},
      {Source::ToolbarOrWindow, "PanelClosed", &C::OnClose},
      {Source::ToolbarOrWindow, "CloseCB", &C::OnClose},
      {Source::ToolbarOrWindow, "Reset", &C::OnReset},
      {Source::ToolbarOrWindow, "Dump", &C::OnDump},
      {Source::ToolbarOrWindow, "ODTChecker", &C::OnODTChecker},
      {Source::NotToolbarOrWindow, "ValueChanged", &C::OnValueChanged},
      {Source::Form, "TabPageSelected", &C::OnTabSwitch},
  };
  return table;
}

bool KELCAfrPreferencesController::Matches(Source source, const KELString &className) {
  bool frame = className == "KELCAfrToolbar" || className == "KELCAfrWindow";
  switch (source) {
  case Source::Tree:
    return className == "KELCAfrTree";
  case Source::ToolbarOrWindow:
    return frame;
  case Source::Form:
    return className == "KELCAfrForm";
  case Source::NotToolbarOrWindow:
    // This takes every class but the two frame classes, trees and forms included. A "ValueChanged"
    // from a toolbar therefore matches no row and is answered with S_OK.
    return !frame;
  }
  return false;
}

HRESULT KELCAfrPreferencesController::OnComponentEvent(KELCAfrComponentControllerArg *arg) {
  if (!arg || !arg->GetComponent())
    return E_FAIL;
  const KELString className = arg->GetComponent()->GetClassName();
  // Both the id and the class must fit: an "Apply" sent by a component that is neither toolbar nor
  // window runs nothing.
  for (const EventRow &row : EventTable())
    if (arg->GetEventID() == row.eventId && Matches(row.source, className))
      return (this->*row.handler)(*arg);
  return S_OK;
}

void KELCAfrPreferencesController::Register(KELObjectModel &model) {
  model.RegisterFactory("KELCAfrPreferencesController", [] { return new KELCAfrPreferencesController(); });
  model.RegisterImplementation<KELCAfrPreferencesController, KELICAfrComponentController>(
      "KELCAfrPreferencesController");
}
