//===- KELWeakReferenceable.cpp - Objects that weak references follow -----===//
#include "KELWeakReferenceable.h"

// Makes the control block on demand and adds a weak count for each caller.
KELWeakControlBlock *KELWeakReferenceable::AcquireWeakControl() {
  if (!_control)
    _control = new KELWeakControlBlock(GetWeakTarget());
  _control->AddWeak();
  return _control;
}

KELWeakReferenceable::~KELWeakReferenceable() {
  if (_control) {
    // Cleared first, because ReleaseWeak may free the block.
    _control->ObjectGone();
    _control->ReleaseWeak();
  }
}
