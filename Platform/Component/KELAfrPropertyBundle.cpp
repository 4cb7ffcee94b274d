//===- KELAfrPropertyBundle.cpp - Named values for a new component --------===//
#include "KELAfrPropertyBundle.h"

// Keeps name and value pairs in a vector searched from the front: setting A, B and then A again
// leaves A, B, with the new value in A.
void KELAfrPropertyBundle::Set(const KELString &name, const KELSYPValue &value) {
  for (auto &entry : _entries)
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  _entries.emplace_back(name, value);
}

// Leaves `out` untouched when the name is missing.
bool KELAfrPropertyBundle::Get(const KELString &name, KELSYPValue &out) const {
  for (const auto &entry : _entries)
    if (entry.first == name) {
      out = entry.second;
      return true;
    }
  return false;
}

KELListValKELString KELAfrPropertyBundle::GetNames() const {
  KELListValKELString names;
  for (const auto &entry : _entries)
    names.Append(entry.first);
  return names;
}
