//===- KELCAfrPreferencesController.h - Receiver of the window's events -*- C++ -*-===//
#pragma once

#include "KELAdapterCAfrComponentController.h"
#include "KELString.h"

#include <map>

class KELCAfrComponentControllerArg;
class KELObjectModel;

/// The controller of the Preferences window: every event of the window's
/// components reaches OnComponentEvent, which runs the handler its event
/// table names for the event id. Events without a handler are ignored.
class KELCAfrPreferencesController : public KELAdapterCAfrComponentController {
  KEL_DECLARE_CLASS(KELCAfrPreferencesController)
public:
  KELCAfrPreferencesController() = default;

  /// E_FAIL without an argument; otherwise the handler's status, or S_OK
  /// for an event the table does not name.
  HRESULT OnComponentEvent(KELCAfrComponentControllerArg *arg) override;

  /// Registers the factory and the controller interface.
  static void Register(KELObjectModel &model);

protected:
  ~KELCAfrPreferencesController() override = default;

private:
  using Handler = HRESULT (KELCAfrPreferencesController::*)(KELCAfrComponentControllerArg &arg);
  /// Event id -> handler. The window's toolbar, tree and value events get
  /// their handlers here as they are built.
  static const std::map<KELString, Handler> &EventTable();
};
