//===- KELScriptLibraryLocator.h - Where script libraries live --*- C++ -*-===//
#pragma once

#include "KELString.h"

#include <filesystem>

/// Finds a script library by name in the installation's script folder,
/// <installation root>/resources/scripts/<name>.js ("Name" and "Name.js" name
/// the same file). A name is a plain file name: one holding "/", "\\", ".."
/// or a control character is refused, so no library is read from elsewhere.
class KELScriptLibraryLocator {
public:
  /// True when `name` may name a library.
  static bool IsAcceptableName(const KELString &name);
  /// The script folder of the installation; empty without an installation root.
  static std::filesystem::path ScriptFolder();
  /// The file of library `name`; empty for a refused name or without a root.
  static std::filesystem::path LibraryFile(const KELString &name);
};
