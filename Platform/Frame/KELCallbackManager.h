//===- KELCallbackManager.h - Subscriptions of one publisher ----*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELString.h"

#include <functional>
#include <memory>
#include <vector>

class KELNotification;

/// The subscriptions of one publisher: for each event name, the callbacks
/// to run when the publisher dispatches it, in the order they were added.
///
/// Dispatch is re-entrant and tolerant of change while it runs: a callback
/// removed during a dispatch (also its own, also through the destruction of
/// its subscriber) is never called afterwards, and a callback added during
/// a dispatch first runs at the next dispatch. Subscribers are keys only:
/// the manager never calls or holds them, so a subscriber must remove its
/// callbacks before it goes (KELCommand does so itself).
class KELCallbackManager : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELCallbackManager)
public:
  /// What a callback receives: the object that dispatched, and the notice
  /// (null when the event carries none).
  using Callback = std::function<void(KELBaseUnknown *sender, KELNotification *notification)>;
  /// Identifies one subscription; 0 is never given.
  using CallbackId = unsigned long;

  KELCallbackManager();

  /// Subscribes `callback` of `subscriber` to the event `eventName`; the
  /// result identifies the subscription (0 when the name or callback is empty).
  CallbackId AddCallback(KELBaseUnknown *subscriber, const KELString &eventName, Callback callback);

  /// Runs every callback subscribed to `eventName`, with `sender` and
  /// `notification`; returns how many ran.
  int DispatchCallbacks(const KELString &eventName, KELNotification *notification, KELBaseUnknown *sender);

  /// Removes one subscription; false when it is not (or no longer) there.
  bool RemoveCallback(CallbackId id);
  /// Removes every subscription of `subscriber`; returns how many went.
  int RemoveSubscriberCallbacks(KELBaseUnknown *subscriber);

  /// Number of live subscriptions to `eventName`.
  int CountCallbacks(const KELString &eventName) const;

protected:
  ~KELCallbackManager() override;

private:
  struct Entry {
    CallbackId id;
    KELBaseUnknown *subscriber;
    KELString eventName;
    Callback callback;
    bool removed = false;
  };
  void CompactWhenIdle();

  std::vector<std::shared_ptr<Entry>> _entries;
  CallbackId _nextId = 1;
  int _dispatchDepth = 0;
};
