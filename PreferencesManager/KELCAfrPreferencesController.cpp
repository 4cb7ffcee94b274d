//===- KELCAfrPreferencesController.cpp - Receiver of the window's events -===//
#include "KELCAfrPreferencesController.h"

#include "KELCAfrComponentControllerArg.h"
#include "KELObjectModel.h"

KEL_IMPLEMENT_CLASS(KELCAfrPreferencesController, KELAdapterCAfrComponentController, "AfrProperties")

HRESULT KELCAfrPreferencesController::OnComponentEvent(KELCAfrComponentControllerArg *arg) {
  if (!arg)
    return E_FAIL;
  const auto &table = EventTable();
  auto handler = table.find(arg->GetEventID());
  if (handler == table.end())
    return S_OK;
  return (this->*handler->second)(*arg);
}

const std::map<KELString, KELCAfrPreferencesController::Handler> &KELCAfrPreferencesController::EventTable() {
  static const std::map<KELString, Handler> table;
  return table;
}

void KELCAfrPreferencesController::Register(KELObjectModel &model) {
  model.RegisterFactory("KELCAfrPreferencesController", [] { return new KELCAfrPreferencesController(); });
  model.RegisterImplementation<KELCAfrPreferencesController, KELICAfrComponentController>("KELCAfrPreferencesController");
}
