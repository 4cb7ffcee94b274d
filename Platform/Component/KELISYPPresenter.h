//===- KELISYPPresenter.h - Holder of the view a template presents -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"

/// A model node that holds the view which its view template presents for it.
class KELISYPPresenter : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELISYPPresenter";
  /// The presented view, or null; no reference is added.
  virtual KELBaseUnknown *GetPresentedView() const = 0;
  /// Holds `view` (a reference), replacing the view held when it differs.
  virtual void SetPresentedView(KELBaseUnknown *view) = 0;
};
