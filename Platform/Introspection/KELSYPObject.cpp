//===- KELSYPObject.cpp - Root of introspectable objects ------------------===//
#include "KELSYPObject.h"

#include <algorithm>

KEL_IMPLEMENT_CLASS(KELSYPObject, KELBaseUnknown, "Introspection")

KELSYPObject::~KELSYPObject() = default;

int KELSYPObject::AddPropertyListener(Listener listener) {
  int id = _nextListenerId++;
  _listeners.push_back({id, std::move(listener)});
  return id;
}

void KELSYPObject::RemovePropertyListener(int id) {
  std::erase_if(_listeners, [id](const Entry &entry) { return entry.id == id; });
}

void KELSYPObject::NotifyPropertyListeners(const KELString &property) {
  std::vector<Entry> current = _listeners;
  for (const Entry &entry : current) {
    bool stillBound =
        std::any_of(_listeners.begin(), _listeners.end(), [&](const Entry &e) { return e.id == entry.id; });
    if (stillBound && entry.listener)
      entry.listener(property);
  }
}
