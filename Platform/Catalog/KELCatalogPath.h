//===- KELCatalogPath.h - Where catalogs are looked up -----------*- C++ -*-===//
#pragma once

#include "KELStatus.h"
#include "KELString.h"

#include <string>
#include <vector>

/// The two kinds of catalog: localised messages and plain resources.
enum class KELCatalogKind {
  Message,  ///< "<name>.KELNls", looked up in the language sub-folder first
  Resource, ///< "<name>.KELRsc", not localised
};

/// The folders and the language along which catalogs are found.
///
/// Unless a host configures them, the folders are the ";"-separated value of
/// the environment variable "KELMsgCatalogPath" (read once per process) and
/// the language is GetUserInterfaceLanguageName(). Configure replaces both for
/// the rest of the process (or until ForgetConfiguration) and forgets every
/// catalog read so far, so that the next look-up reads the new folders.
class KELCatalogPath {
public:
  static void Configure(const KELString &folders, const KELString &language);
  /// Goes back to the environment, and forgets every catalog read so far.
  static void ForgetConfiguration();

  static KELString GetFolders();
  static KELString GetLanguage();

  /// The file of the catalog `name`: in each folder in order, a message
  /// catalog is first looked for in the language's sub-folder, then in the
  /// folder itself. E_FAIL when there is none. Each candidate costs one
  /// status query of the file system.
  static HRESULT FindCatalogFile(const KELString &name, KELCatalogKind kind, KELString &file);
  /// As FindCatalogFile, for the language `language` instead of the one in use.
  static HRESULT FindCatalogFile(const KELString &name, KELCatalogKind kind, const KELString &language,
                                 KELString &file);

  /// The files where the catalog `name` may stand, in the order FindCatalogFile
  /// tries them: per folder, the language's sub-folder first for a message
  /// catalog, then the folder itself.
  static std::vector<std::string> CandidateFiles(const KELString &name, KELCatalogKind kind,
                                                 const KELString &language);

  /// The file name of the catalog `name`: the name and the kind's extension.
  static KELString FileNameOf(const KELString &name, KELCatalogKind kind);
};
