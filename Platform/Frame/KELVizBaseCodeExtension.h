//===- KELVizBaseCodeExtension.h - An extension of the visualisation -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"

class KELVizBaseCodeExtensionID;

/// A code extension of the visualisation layer: an object that a module
/// registers under a name and an interface (KELVizBaseCodeExtensionID), made
/// by the layer whenever it needs that interface.
class KELVizBaseCodeExtension : public virtual KELBaseUnknown {
public:
  /// The registration record the extension was made from.
  virtual const KELVizBaseCodeExtensionID *GetExtensionID() const = 0;

protected:
  ~KELVizBaseCodeExtension() override = default;
};
