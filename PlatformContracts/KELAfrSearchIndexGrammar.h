//===- KELAfrSearchIndexGrammar.h - The words of the search index file -*- C++ -*-===//
#pragma once

#include "KELUnicodeString.h"

#include <string_view>

/// What an entry of the search index describes.
enum class KELAfrSearchIndexEntryKind {
  Page,    ///< "PageName=" name "#PageTitle=" title
  Group,   ///< "GroupName=" name "#GroupTitle=" title
  Section, ///< a more-options section: the keys of a group, its title keeps its blanks
  Item,    ///< "ItemName=" name "#ItemTitle=" title
};

/// The words shared by the writer of the search index (the model's nodes,
/// through KELAfrSearchIndexWriter) and its reader (the search), so that both
/// sides cut the file the same way.
///
/// A record is "SystemPath=" path "@#@" followed by entries; an entry is
/// name key, name, title key, title and "@#@". The title key begins with the
/// "#" that splits an entry into its name part and its title part.
class KELAfrSearchIndexGrammar {
public:
  static constexpr std::string_view RecordMark = "SystemPath";
  static constexpr std::string_view PathKey = "SystemPath=";
  static constexpr std::string_view EntryEnd = "@#@";
  static constexpr char PartSeparator = '#';

  /// The keys of one kind of entry.
  struct Keys {
    KELAfrSearchIndexEntryKind kind;
    std::string_view name;  ///< "PageName=", "GroupName=", "ItemName="
    std::string_view title; ///< "#PageTitle=", "#GroupTitle=", "#ItemTitle="
    bool titleKeepsBlanks;  ///< only a more-options section keeps the blanks of its title
  };

  static const Keys &KeysOf(KELAfrSearchIndexEntryKind kind);

  /// The kinds a reader tells apart by title key, in the order it tests them
  /// (a section reads back as a group).
  static constexpr KELAfrSearchIndexEntryKind ReadKinds[] = {
      KELAfrSearchIndexEntryKind::Page, KELAfrSearchIndexEntryKind::Group, KELAfrSearchIndexEntryKind::Item};

  /// The title as the index holds it: lower-cased and, unless the kind keeps
  /// them, without any blank. A search text goes through the same form
  /// (kind Item), so that both sides compare alike.
  static KELUnicodeString IndexTitle(const KELUnicodeString &title, KELAfrSearchIndexEntryKind kind);
};
