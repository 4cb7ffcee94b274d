//===- KELAfrPropertyBundle.h - Named values for a new component -*- C++ -*-===//
#pragma once

#include "KELSYPValue.h"

#include <vector>

/// Properties handed to a component created at run time ("Name", "Display",
/// "Tooltip", "Icon" ...), kept in the order they were set; setting a name
/// again replaces its value in place.
class KELAfrPropertyBundle {
public:
  void Set(const KELString &name, const KELSYPValue &value);
  void SetText(const KELString &name, const KELUnicodeString &text) { Set(name, KELSYPValue::Unicode(text)); }
  /// False when the bundle has no value of that name.
  bool Get(const KELString &name, KELSYPValue &out) const;
  KELListValKELString GetNames() const;
  int Size() const { return static_cast<int>(_entries.size()); }

private:
  std::vector<std::pair<KELString, KELSYPValue>> _entries;
};
