//===- KELAfrSearchIndexGrammar.cpp - The words of the search index file --===//
#include "KELAfrSearchIndexGrammar.h"

#include <array>

namespace {
using Kind = KELAfrSearchIndexEntryKind;
// Group and Section share their keys and differ only in the blanks flag, which acts when a title
// is written.
constexpr std::array<KELAfrSearchIndexGrammar::Keys, 4> entryKeys{{
    {Kind::Page, "PageName=", "#PageTitle=", false},
    {Kind::Group, "GroupName=", "#GroupTitle=", false},
    {Kind::Section, "GroupName=", "#GroupTitle=", true},
    {Kind::Item, "ItemName=", "#ItemTitle=", false},
}};
} // namespace

const KELAfrSearchIndexGrammar::Keys &KELAfrSearchIndexGrammar::KeysOf(KELAfrSearchIndexEntryKind kind) {
  for (const Keys &keys : entryKeys)
    if (keys.kind == kind)
      return keys;
  // Reached only for a value outside the enumeration, which is then treated as the last row, Item.
  return entryKeys.back();
}

// For example, "Line Width" becomes "linewidth" for an Item but "line width" for a Section.
KELUnicodeString KELAfrSearchIndexGrammar::IndexTitle(const KELUnicodeString &title, KELAfrSearchIndexEntryKind kind) {
  KELUnicodeString indexed = title.Lowered();
  if (!KeysOf(kind).titleKeepsBlanks)
    indexed.Strip(KELStripMode::AllBlanks);
  return indexed;
}
