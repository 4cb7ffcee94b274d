//===- KELICAfrComponentController.h - Receiver of a window's events -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"

class KELCAfrComponentControllerArg;

/// Receives every event of the components of the window it is given to.
class KELICAfrComponentController : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELICAfrComponentController";
  /// 0 or positive when the event was handled or ignored, negative on failure.
  virtual HRESULT OnComponentEvent(KELCAfrComponentControllerArg *arg) = 0;
};
