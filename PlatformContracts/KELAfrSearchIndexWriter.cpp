//===- KELAfrSearchIndexWriter.cpp - Records and entries of the search index ===//
#include "KELAfrSearchIndexWriter.h"

#include "KELFile.h"

#include <algorithm>

namespace {
// Shared by the whole process. A writer copies the handle when it is made, so a later
// SetFileHandle doesn't reach writers that already exist.
unsigned int indexFileHandle = 0;

std::string WithoutNul(std::string_view text) {
  std::string kept(text);
  kept.erase(std::remove(kept.begin(), kept.end(), '\0'), kept.end());
  return kept;
}
} // namespace

unsigned int KELAfrSearchIndexWriter::GetFileHandle() { return indexFileHandle; }

void KELAfrSearchIndexWriter::SetFileHandle(unsigned int handle) { indexFileHandle = handle; }

// For example, the path A\B is written as "SystemPath=A/B@#@".
HRESULT KELAfrSearchIndexWriter::BeginRecord(const KELString &systemPath) {
  KELString path(WithoutNul(systemPath.View()));
  path.ReplaceAll("\\", "/");
  return Put(std::string(KELAfrSearchIndexGrammar::PathKey) + path.Str() +
             std::string(KELAfrSearchIndexGrammar::EntryEnd));
}

// When the line feed can't be written, its status is returned and no record is started.
HRESULT KELAfrSearchIndexWriter::BeginFurtherRecord(const KELString &systemPath) {
  HRESULT status = Put("\n");
  return FAILED(status) ? status : BeginRecord(systemPath);
}

HRESULT KELAfrSearchIndexWriter::EndDescriptionFile() { return Put("\n"); }

HRESULT KELAfrSearchIndexWriter::WriteEntry(KELAfrSearchIndexEntryKind kind, const KELString &name,
                                            const KELUnicodeString &title) {
  return Put(EntryText(kind, name, title));
}

// For example, a Page named "Display" with the title "Line Width" gives
// "PageName=Display#PageTitle=linewidth@#@".
std::string KELAfrSearchIndexWriter::EntryText(KELAfrSearchIndexEntryKind kind, const KELString &name,
                                               const KELUnicodeString &title) {
  const KELAfrSearchIndexGrammar::Keys &keys = KELAfrSearchIndexGrammar::KeysOf(kind);
  std::string entry(keys.name);
  entry += WithoutNul(name.View());
  entry += keys.title;
  // NULs are taken out after the conversion because in UTF-8 a zero byte can only be the NUL
  // character, never part of another one.
  entry += WithoutNul(KELAfrSearchIndexGrammar::IndexTitle(title, kind).ConvertToUTF8());
  entry += KELAfrSearchIndexGrammar::EntryEnd;
  return entry;
}

HRESULT KELAfrSearchIndexWriter::Put(const std::string &text) {
  return KELFile::Write(_handle, text.data(), text.size());
}
