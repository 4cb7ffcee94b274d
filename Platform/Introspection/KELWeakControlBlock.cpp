//===- KELWeakControlBlock.cpp - Shared state of weak references ----------===//
#include "KELWeakControlBlock.h"

#include "KELBaseUnknown.h"

void KELWeakControlBlock::ReleaseWeak() {
  if (--_weakCount == 0)
    delete this;
}

KELBaseUnknown *KELWeakControlBlock::GetLiveObject() const {
  KELBaseUnknown *object = _object.load();
  // An object whose count reached zero is being destroyed: its derived parts
  // may be gone already, so it must not be handed out again.
  if (!object || object->GetRefCount() == 0)
    return nullptr;
  return object;
}
