//===- KELISYPCollection.h - The children of a container node ---*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"

/// The ordered children of a container model node (page, group, section),
/// positions from 1.
class KELISYPCollection : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELISYPCollection";
  virtual int GetItemCount() const = 0;
  /// The child at `position`, or null; no reference is added.
  virtual KELBaseUnknown *GetItem(int position) const = 0;
};
