//===- KELSYPEventHandler.h - A handler bound to an object weakly -*- C++ -*-===//
#pragma once

#include "KELSYPEventArgs.h"
#include "KELSYPObject.h"
#include "KELWeakRef.h"

/// Connects an event to the handler `handlerName` of a target object without
/// keeping the target alive: once the target is gone the handler is not
/// called and Invoke answers S_FALSE.
class KELSYPEventHandler {
public:
  KELSYPEventHandler() = default;
  KELSYPEventHandler(KELSYPObject *target, KELString handlerName)
      : _target(target), _handlerName(std::move(handlerName)) {}

  const KELString &GetHandlerName() const { return _handlerName; }
  bool IsTargetAlive() const { return !_target.IsExpired(); }

  /// S_OK when the handler ran, S_FALSE when the target is gone, E_FAIL when
  /// the target's class has no handler of that name.
  HRESULT Invoke(KELSYPEventArgs &args) const;

private:
  KELWeakRef<KELSYPObject> _target;
  KELString _handlerName;
};
