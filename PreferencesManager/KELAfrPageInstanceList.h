//===- KELAfrPageInstanceList.h - The page components a window made -*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELString.h"

#include <unordered_map>

/// The identifiers of the page components a window made, in the order made,
/// with a count of each identifier beside them: whether a page was made is
/// one probe. A walk of the list for each page shown would make a walk over
/// every node cost the square of the pages.
class KELAfrPageInstanceList {
public:
  int Size() const { return _identifiers.Size(); }
  bool IsEmpty() const { return _identifiers.IsEmpty(); }
  /// The identifier at position `index` (1-based). The position must exist.
  const KELString &operator[](int index) const { return _identifiers[index]; }
  auto begin() const { return _identifiers.begin(); }
  auto end() const { return _identifiers.end(); }
  /// The identifiers, in the order made.
  const KELListValKELString &Values() const { return _identifiers; }

  void Append(const KELString &identifier);
  /// True when `identifier` is in the list.
  bool Holds(const KELString &identifier) const { return _counts.count(identifier) != 0; }
  /// Position of the first `identifier`, or 0 (found in one probe when absent).
  int Locate(const KELString &identifier) const;
  /// Removes the identifier at `index`; false when there is none.
  bool RemovePosition(int index);
  /// Removes the first `identifier`; gives its old position or 0.
  int RemoveValue(const KELString &identifier);
  void RemoveAll();

private:
  KELListValKELString _identifiers;
  std::unordered_map<KELString, int> _counts;
};
