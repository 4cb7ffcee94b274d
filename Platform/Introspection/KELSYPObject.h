//===- KELSYPObject.h - Root of introspectable objects ----------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELString.h"
#include "KELWeakReferenceable.h"

#include <functional>
#include <list>
#include <memory>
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
  int GetPropertyListenerCount() const { return _liveListeners; }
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
    int id; ///< 0 once removed during a notice
    Listener listener;
  };
  /// Drops the entries removed and takes in those added during the notices just told.
  void SettleAfterNotices();

  // A notice walks the list in place, without a copy: while one is told,
  // removing a listener only marks it (it may be the one running) and an
  // added one waits in a list of its own, whose entries never move either;
  // a notice told from a listener reaches those too.
  std::vector<Entry> _listeners;
  std::unique_ptr<std::list<Entry>> _addedDuringNotice; ///< made at the first such addition
  int _liveListeners = 0;
  int _nextListenerId = 1;
  unsigned short _noticesTold = 0; ///< notices being told, one inside another
  bool _removedDuringNotice = false;
  bool _knownDescribed = false;
};
