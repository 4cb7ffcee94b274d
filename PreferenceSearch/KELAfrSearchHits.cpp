//===- KELAfrSearchHits.cpp - The pages a search found, by kind of hit ----===//
#include "KELAfrSearchHits.h"

#include <unordered_set>

// Joins the three hit lists in a fixed order with repeats kept, and separately reduces a list of
// paths to their first occurrences.
KELListValKELUnicodeString KELAfrSearchHits::InResultOrder() const {
  KELListValKELUnicodeString ordered;
  ordered.Append(pages);
  ordered.Append(groups);
  ordered.Append(items);
  return ordered;
}

KELListValKELUnicodeString KELAfrSearchHits::WithoutDuplicates(const KELListValKELUnicodeString &paths) {
  KELListValKELUnicodeString unique;
  // Used for membership alone; paths B, A, B give B, A.
  std::unordered_set<KELUnicodeString> seen;
  for (const KELUnicodeString &path : paths)
    if (seen.insert(path).second)
      unique.Append(path);
  return unique;
}
