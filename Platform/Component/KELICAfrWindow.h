//===- KELICAfrWindow.h - The window interface of a component ---*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"

/// The window of a window component.
class KELICAfrWindow : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELICAfrWindow";
  /// Makes the window the active one and builds its views.
  virtual void Activate() = 0;
  virtual bool IsActive() const = 0;
};
