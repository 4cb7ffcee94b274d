//===- KELAfrSearchIndexWriter.h - Records and entries of the search index -*- C++ -*-===//
#pragma once

#include "KELAfrSearchIndexGrammar.h"
#include "KELStatus.h"
#include "KELString.h"
#include "KELUnicodeString.h"

/// Writes the records and entries of the search index into an open platform
/// file. Index generation opens the file, announces its handle with
/// SetFileHandle and writes each record's path; the model's pages, groups,
/// sections and items, which sit below the search, write their own entries
/// through Current() without knowing who opened the file.
///
/// Nothing is escaped (the file has no escapes): a name or title holding
/// "@#@", a name holding "#" or a text holding "SystemPath" reads back cut
/// differently. NUL characters are left out, since a reader stops at the
/// first NUL and would lose every record after it.
class KELAfrSearchIndexWriter {
public:
  explicit KELAfrSearchIndexWriter(unsigned int handle) : _handle(handle) {}

  /// The handle of the index file open for writing or reading, 0 when none.
  static unsigned int GetFileHandle();
  static void SetFileHandle(unsigned int handle);
  /// A writer on the announced handle (every write fails while it is 0).
  static KELAfrSearchIndexWriter Current() { return KELAfrSearchIndexWriter(GetFileHandle()); }

  /// Starts a record: "SystemPath=", `systemPath` with "\\" turned into "/", "@#@".
  HRESULT BeginRecord(const KELString &systemPath);
  /// Starts the record of a further page of the same description file: a line feed, then BeginRecord.
  HRESULT BeginFurtherRecord(const KELString &systemPath);
  /// The line feed after the last page of a description file.
  HRESULT EndDescriptionFile();

  /// One entry: the keys of `kind`, `name` unchanged and the index form of
  /// `title` (KELAfrSearchIndexGrammar::IndexTitle), ended by "@#@".
  HRESULT WriteEntry(KELAfrSearchIndexEntryKind kind, const KELString &name, const KELUnicodeString &title);

  /// The text WriteEntry writes.
  static std::string EntryText(KELAfrSearchIndexEntryKind kind, const KELString &name, const KELUnicodeString &title);

private:
  HRESULT Put(const std::string &text);

  unsigned int _handle;
};
