//===- KELAfrSearchIndexFiles.h - Where the search index file lies -*- C++ -*-===//
#pragma once

#include "KELString.h"

/// The name and folders of the search index file: one file per user-interface
/// language, in the index directory (written by index generation) or in the
/// static index directory of the installation (a prebuilt copy).
///
/// The variables "KELUserSettingPath", "Afr_NewPrefIndex", "ADL_ODT_IN",
/// "ODT_LOG_NAME" and "KELMsgCatalogPath" are read once per process.
class KELAfrSearchIndexFiles {
public:
  /// "MePrefSearchIndex", the user-interface language name, ".txt".
  static KELString GetIndexFileName();
  /// The file name for `language`: "MePrefSearchIndexGerman.txt", or
  /// "MePrefSearchIndex.txt" when `language` is empty.
  static KELString IndexFileNameFor(const KELString &language);
  /// `fileName` with "_temp" before its first ".txt": the file written before it replaces the index.
  static KELString TemporaryNameOf(const KELString &fileName);

  /// While a run is captured or replayed: "ADL_ODT_IN" "\\" "ODT_LOG_NAME"
  /// ".rec" when "Afr_NewPrefIndex" is set, else the static index directory;
  /// otherwise "KELUserSettingPath".
  static KELString GetIndexFileDirectoryPath();
  /// The folder of the prebuilt index: "KELMsgCatalogPath" with every
  /// "msgcatalog" turned into "ApplicationFrame" is searched for the index
  /// file; found, its folder; else the first folder of that variable that
  /// holds "msgcatalog", up to it, turned into "ApplicationFrame"; without
  /// any "msgcatalog", its first folder.
  static KELString GetStaticIndexFileDirectoryPath();

  /// A full path: `directory`, "\\", `fileName`.
  static KELString FullPath(const KELString &directory, const KELString &fileName);
  /// The index file a search reads: in the index directory when it is there,
  /// else in the static index directory.
  static KELString LocateIndexFileForReading();
};
