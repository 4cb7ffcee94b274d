//===- KELCallbackManager.cpp - Subscriptions of one publisher ------------===//
#include "KELCallbackManager.h"

#include "KELNotification.h"
#include "KELSmartPtr.h"

#include <algorithm>

KEL_IMPLEMENT_CLASS(KELCallbackManager, KELBaseUnknown, "System")

KELCallbackManager::KELCallbackManager() = default;

KELCallbackManager::~KELCallbackManager() = default;

KELCallbackManager::CallbackId KELCallbackManager::AddCallback(KELBaseUnknown *subscriber, const KELString &eventName,
                                                               Callback callback) {
  if (eventName.IsEmpty() || !callback)
    return 0;
  auto entry = std::make_shared<Entry>(Entry{_nextId++, subscriber, eventName, std::move(callback)});
  _entries.push_back(entry);
  return entry->id;
}

int KELCallbackManager::DispatchCallbacks(const KELString &eventName, KELNotification *notification,
                                          KELBaseUnknown *sender) {
  // A callback may drop the last outside reference to this manager.
  KELSmartPtr<KELCallbackManager> keepAlive(this);
  KELSmartPtr<KELNotification> keepNotice(notification);
  ++_dispatchDepth;
  int ran = 0;
  // Callbacks added while this dispatch runs sit past `known` and wait for the next one.
  const std::size_t known = _entries.size();
  for (std::size_t i = 0; i < known; ++i) {
    std::shared_ptr<Entry> entry = _entries[i];
    if (entry->removed || entry->eventName != eventName)
      continue;
    Callback callback = entry->callback;
    callback(sender, notification);
    ++ran;
  }
  --_dispatchDepth;
  CompactWhenIdle();
  return ran;
}

bool KELCallbackManager::RemoveCallback(CallbackId id) {
  for (auto &entry : _entries)
    if (entry->id == id && !entry->removed) {
      entry->removed = true;
      CompactWhenIdle();
      return true;
    }
  return false;
}

int KELCallbackManager::RemoveSubscriberCallbacks(KELBaseUnknown *subscriber) {
  int removed = 0;
  for (auto &entry : _entries)
    if (entry->subscriber == subscriber && !entry->removed) {
      entry->removed = true;
      ++removed;
    }
  CompactWhenIdle();
  return removed;
}

int KELCallbackManager::CountCallbacks(const KELString &eventName) const {
  return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const std::shared_ptr<Entry> &entry) {
    return !entry->removed && entry->eventName == eventName;
  }));
}

// Entries are only marked while a dispatch walks the list, so that its
// positions stay valid; the outermost dispatch sweeps them when it ends.
void KELCallbackManager::CompactWhenIdle() {
  if (_dispatchDepth > 0)
    return;
  std::erase_if(_entries, [](const std::shared_ptr<Entry> &entry) { return entry->removed; });
}
