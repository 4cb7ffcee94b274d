//===- KELWeakReferenceable.h - Objects that weak references follow -*- C++ -*-===//
#pragma once

#include "KELWeakControlBlock.h"

class KELBaseUnknown;

/// Mixed into a KELBaseUnknown class whose objects may be held weakly. The
/// control block is made at the first weak reference and told when the
/// object goes.
class KELWeakReferenceable {
public:
  KELWeakReferenceable() = default;
  KELWeakReferenceable(const KELWeakReferenceable &) = delete;
  KELWeakReferenceable &operator=(const KELWeakReferenceable &) = delete;

  /// The block of this object (made on first use), with one added weak count
  /// for the caller.
  KELWeakControlBlock *AcquireWeakControl();

protected:
  /// The object itself, as the root class; given by the class that mixes this in.
  virtual KELBaseUnknown *GetWeakTarget() = 0;
  virtual ~KELWeakReferenceable();

private:
  KELWeakControlBlock *_control = nullptr;
};
