//===- KELScriptLibraryLocator.cpp - Where script libraries live ----------===//
#include "KELScriptLibraryLocator.h"

#include "KELPlatformQueries.h"

// Builds the path of a script library from the installation root and a checked name. LibraryFile
// gives an empty path when either is unusable, and does not look whether the file exists.
bool KELScriptLibraryLocator::IsAcceptableName(const KELString &name) {
  if (name.IsEmpty() || name.Contains("..") || name.Contains("/") || name.Contains("\\"))
    return false;
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as negative and
  // be refused as control characters.
  for (char c : name.View())
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return false;
  return true;
}

std::filesystem::path KELScriptLibraryLocator::ScriptFolder() {
  KELString root = KELInstallationRoot();
  if (root.IsEmpty())
    return {};
  return std::filesystem::path(root.Str()) / "resources" / "scripts";
}

std::filesystem::path KELScriptLibraryLocator::LibraryFile(const KELString &name) {
  std::filesystem::path folder = ScriptFolder();
  if (folder.empty() || !IsAcceptableName(name))
    return {};
  std::string file = name.Str();
  if (!name.EndsWith(".js"))
    file += ".js";
  return folder / file;
}
