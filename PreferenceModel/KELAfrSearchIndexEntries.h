//===- KELAfrSearchIndexEntries.h - What the model's nodes write into the search index -*- C++ -*-===//
#pragma once

#include "KELAfrSearchIndexGrammar.h"
#include "KELString.h"
#include "KELUnicodeString.h"

class KELAfrModelBase;

/// The steps that pages, item groups, more-options sections and items share
/// when they write their entries into the search index file that index
/// generation holds open (KELAfrSearchIndexWriter::Current()).
class KELAfrSearchIndexEntries {
public:
  /// Writes one entry; a failed write is not reported, the record just ends short.
  static void Write(KELAfrSearchIndexEntryKind kind, const KELString &name, const KELUnicodeString &title);
  /// Lets each child that is an item, an item group or a more-options
  /// section write its entries, in child order; other children are skipped
  /// with everything below them.
  static void WriteChildren(const KELAfrModelBase &container);
  /// The title of a group or section: the message `node` name + ".Title" of
  /// its resource file when it has one, else its displayed title.
  static KELUnicodeString ContainerTitle(const KELAfrModelBase &node);
  /// The message `key` of `catalog`, empty when it is missing.
  static KELUnicodeString MessageOrEmpty(const KELString &catalog, const KELString &key);
};
