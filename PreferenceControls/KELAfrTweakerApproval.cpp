//===- KELAfrTweakerApproval.cpp - The approval list of custom tweakers ---===//
#include "KELAfrTweakerApproval.h"

#include "KELAfrMessageLookup.h"

#include <cctype>

namespace {
// The cast matters because isalnum is undefined for a negative char. Counting ':' as part of a
// name keeps "A::B" a single entry.
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'; }
} // namespace

bool KELAfrTweakerApproval::IsApproved(const KELString &className) {
  if (className.IsEmpty())
    return false;
  KELString list = KELAfrMessageLookup::GetResource("CustomControls", "Approved", "Error");
  if (list == "Error")
    return false;
  std::string_view entries = list.View();
  std::size_t at = 0;
  while (at < entries.size()) {
    while (at < entries.size() && !IsNameCharacter(entries[at]))
      ++at;
    std::size_t end = at;
    while (end < entries.size() && IsNameCharacter(entries[end]))
      ++end;
    // Compares the whole entry. Separators at the end of the list leave an empty last entry, which
    // cannot match because an empty className was turned away above.
    if (entries.substr(at, end - at) == className.View())
      return true;
    at = end;
  }
  return false;
}
