//===- KELAdapterCAfrComponentController.h - Base of component controllers -*- C++ -*-===//
#pragma once

#include "KELICAfrComponentController.h"

/// The base of controllers: it implements the controller interface, which
/// the object model hands out for it and every class derived from it, and
/// ignores every event. A controller overrides OnComponentEvent.
class KELAdapterCAfrComponentController : public KELICAfrComponentController {
  KEL_DECLARE_CLASS(KELAdapterCAfrComponentController)
public:
  HRESULT OnComponentEvent(KELCAfrComponentControllerArg *arg) override { return S_OK; }

protected:
  ~KELAdapterCAfrComponentController() override = default;
};
