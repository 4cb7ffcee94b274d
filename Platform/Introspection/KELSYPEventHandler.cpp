//===- KELSYPEventHandler.cpp - A handler bound to an object weakly -------===//
#include "KELSYPEventHandler.h"

#include "KELISYPIntrospectable.h"

// Locks the weakly held target for the length of the call, then runs the named handler through the
// target's introspection adapter and passes its status back.
HRESULT KELSYPEventHandler::Invoke(KELSYPEventArgs &args) const {
  KELSmartPtr<KELSYPObject> target = _target.Lock();
  if (!target)
    return S_FALSE;
  KELSmartPtr<KELISYPIntrospectable> adapter = KELQueryInterface<KELISYPIntrospectable>(target.Get());
  if (!adapter)
    return E_FAIL;
  return adapter->InvokeEventHandler(_handlerName, args);
}
