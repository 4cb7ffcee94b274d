//===- KELAfrPageInstanceList.cpp - The page components a window made -----===//
#include "KELAfrPageInstanceList.h"

// Keeps the ordered list and the counts in step: each change to one is matched in the other,
// duplicates included.
void KELAfrPageInstanceList::Append(const KELString &identifier) {
  _identifiers.Append(identifier);
  ++_counts[identifier];
}

int KELAfrPageInstanceList::Locate(const KELString &identifier) const {
  return Holds(identifier) ? _identifiers.Locate(identifier) : 0;
}

bool KELAfrPageInstanceList::RemovePosition(int index) {
  if (index < 1 || index > Size())
    return false;
  // Counted down before the list removal, while the position still holds this identifier; at zero
  // the entry goes, because Holds tests only for presence.
  auto counted = _counts.find(_identifiers[index]);
  if (--counted->second == 0)
    _counts.erase(counted);
  return _identifiers.RemovePosition(index);
}

int KELAfrPageInstanceList::RemoveValue(const KELString &identifier) {
  int at = Locate(identifier);
  if (at)
    RemovePosition(at);
  return at;
}

void KELAfrPageInstanceList::RemoveAll() {
  _identifiers.RemoveAll();
  _counts.clear();
}
