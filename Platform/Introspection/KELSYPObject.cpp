//===- KELSYPObject.cpp - Root of introspectable objects ------------------===//
#include "KELSYPObject.h"

#include <algorithm>

// Keeps property listeners in a list that may change while a notice is being told. _noticesTold
// counts the nested notices under way; while it is not zero, removals only mark entries and
// additions go to a side list, so a running listener is neither moved nor destroyed. The end of
// the outermost notice merges both changes into the main list.
KEL_IMPLEMENT_CLASS(KELSYPObject, KELBaseUnknown, "Introspection")

KELSYPObject::~KELSYPObject() = default;

int KELSYPObject::AddPropertyListener(Listener listener) {
  int id = _nextListenerId++;
  if (_noticesTold == 0) {
    _listeners.push_back({id, std::move(listener)});
  } else {
    // A std::list keeps its entries in place as it grows, so a listener running from it is
    // undisturbed by further additions.
    if (!_addedDuringNotice)
      _addedDuringNotice = std::make_unique<std::list<Entry>>();
    _addedDuringNotice->push_back({id, std::move(listener)});
  }
  ++_liveListeners;
  return id;
}

void KELSYPObject::RemovePropertyListener(int id) {
  if (id == 0)
    return;
  if (_noticesTold == 0) {
    _liveListeners -= static_cast<int>(std::erase_if(_listeners, [id](const Entry &entry) { return entry.id == id; }));
    return;
  }
  auto mark = [&](Entry &entry) {
    if (entry.id == id) {
      // Id 0 marks the entry as removed; its callable stays, since it may be the one now running.
      entry.id = 0;
      --_liveListeners;
      _removedDuringNotice = true;
    }
  };
  std::for_each(_listeners.begin(), _listeners.end(), mark);
  if (_addedDuringNotice)
    std::for_each(_addedDuringNotice->begin(), _addedDuringNotice->end(), mark);
}

void KELSYPObject::NotifyPropertyListeners(const KELString &property) {
  // Only the listeners bound when the notice starts hear it, in the order
  // they were added, each unless removed before its turn.
  const std::size_t bound = _listeners.size();
  // Nested notices reach these too: if a listener adds another and then triggers a second notice,
  // the new one hears the second but not the first.
  const std::size_t boundMeanwhile = _addedDuringNotice ? _addedDuringNotice->size() : 0;
  // The list settles when the outermost notice ends, however it ends.
  struct Telling {
    KELSYPObject &object;
    explicit Telling(KELSYPObject &told) : object(told) { ++object._noticesTold; }
    ~Telling() {
      if (--object._noticesTold == 0)
        object.SettleAfterNotices();
    }
  } telling(*this);
  for (std::size_t i = 0; i < bound; ++i)
    if (const Entry &entry = _listeners[i]; entry.id != 0 && entry.listener)
      entry.listener(property);
  if (boundMeanwhile != 0) {
    auto entry = _addedDuringNotice->begin();
    // Counting to the size taken at the start, not to end(), leaves out listeners added by this
    // loop's own calls.
    for (std::size_t i = 0; i < boundMeanwhile; ++i, ++entry)
      if (entry->id != 0 && entry->listener)
        entry->listener(property);
  }
}

void KELSYPObject::SettleAfterNotices() {
  if (_removedDuringNotice) {
    std::erase_if(_listeners, [](const Entry &entry) { return entry.id == 0; });
    _removedDuringNotice = false;
  }
  if (!_addedDuringNotice)
    return;
  // Appending in order keeps the listeners sorted by when they were added; those removed before
  // the merge are dropped with the side list.
  for (Entry &added : *_addedDuringNotice)
    if (added.id != 0)
      _listeners.push_back(std::move(added));
  _addedDuringNotice.reset();
}
