//===- KELSYPObject.h - Root of introspectable objects ----------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELString.h"
#include "KELWeakReferenceable.h"

#include <functional>
#include <vector>

/// The root of objects whose properties are described, announced and bound:
/// they can be held weakly, and they keep the listeners (bound views) that
/// hear their property change notices. Notices reach the listeners through
/// the object's introspection adapter (KELISYPIntrospectable).
class KELSYPObject : public virtual KELBaseUnknown, public KELWeakReferenceable {
  KEL_DECLARE_CLASS(KELSYPObject)
public:
  using Listener = std::function<void(const KELString &property)>;

  /// Adds a listener; returns its id (never 0).
  int AddPropertyListener(Listener listener);
  void RemovePropertyListener(int id);
  int GetPropertyListenerCount() const { return static_cast<int>(_listeners.size()); }
  /// Tells every listener, in the order they were added, that `property`
  /// changed. Listeners added or removed meanwhile take effect afterwards.
  void NotifyPropertyListeners(const KELString &property);
  /// True once the object's class was found described: a description, once
  /// found, stays for the process, so an announcement need not look again.
  bool IsKnownDescribed() const { return _knownDescribed; }
  void SetKnownDescribed() { _knownDescribed = true; }

protected:
  KELSYPObject() = default;
  ~KELSYPObject() override;
  KELBaseUnknown *GetWeakTarget() override { return this; }

private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> _listeners;
  int _nextListenerId = 1;
  bool _knownDescribed = false;
};
