//===- KELUserSettingsManager.cpp - Older settings editors and exports ----===//
#include "KELUserSettingsManager.h"

#include "KELApplicationFrame.h"
#include "KELFileSystem.h"
#include "KELIFrameSettings.h"
#include "KELObjectModel.h"
#include "KELRegularFile.h"
#include "KELSettingsMacro.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {
// Builds settings editors by page name and moves setting values between the frame and macro files.
// DumpSettings checks its arguments, reads the values through the frame's settings, has
// KELSettingsMacro write the text and replaces the file as a whole. RunSettingsMacro goes the
// other way: it reads and parses the complete file, writes the values, then saves the repositories
// touched. Failures of both go to standard error or into the HRESULT.
bool IsPlainFileName(const std::string &name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
      return false;
  return true;
}

/// Writes `text` next to `path` and renames it over `path`, so that a
/// failure never leaves a half-written macro behind.
HRESULT WriteWhole(const KELString &path, const std::string &text) {
  const KELString partial = path + ".partial";
  {
    std::ofstream file(partial.Str(), std::ios::binary | std::ios::trunc);
    if (file)
      file << text;
    // Flushing first brings out write errors that would otherwise stay in the buffer past the
    // check.
    file.flush();
    if (!file) {
      std::fprintf(stderr, "DumpSettings: cannot write \"%s\": %s\n", partial.ConvertToChar(), std::strerror(errno));
      std::remove(partial.ConvertToChar());
      return E_FAIL;
    }
  }
  if (FAILED(KELFileSystem::Rename(partial, path))) {
    std::fprintf(stderr, "DumpSettings: cannot replace \"%s\"\n", path.ConvertToChar());
    std::remove(partial.ConvertToChar());
    return E_FAIL;
  }
  return S_OK;
}
} // namespace

KELUserSettingsManager *KELUserSettingsManager::GetEditorManager(const char *interfaceName) {
  // The null test must come first, as a string_view cannot be made from a null pointer.
  if (!interfaceName || std::string_view(interfaceName) != KELIUserSettings::InterfaceName)
    return nullptr;
  static KELUserSettingsManager *manager = new KELUserSettingsManager();
  return manager;
}

KELSmartPtr<KELIUserSettings> KELUserSettingsManager::BuildInterfacePointer(const KELString &pageName) const {
  KELObjectModel &model = KELObjectModel::Get();
  if (pageName.IsEmpty() || !model.HasFactory(pageName.View()))
    return {};
  KELSmartPtr<KELBaseUnknown> editor = model.CreateInstance(pageName.View());
  return KELQueryInterface<KELIUserSettings>(editor.Get());
}

KELString KELUserSettingsManager::GetMacroFolder() const {
  return _macroFolder.IsEmpty() ? KELFileSystem::GetTemporaryDirectory() : _macroFolder;
}

KELString KELUserSettingsManager::GetMacroFilePath(const KELUnicodeString &fileName) const {
  return GetMacroFolder() + "/" + fileName.ConvertToChar() + ".KELMacro";
}

HRESULT KELUserSettingsManager::DumpSettings(const KELListValKELString &names, int count,
                                             const KELListValKELString &repositoryNames,
                                             const KELUnicodeString &fileName) {
  // The plain-name test keeps the file directly in the macro folder: a name such as a/b is refused
  // because of its slash. A count of 0 passes and gives a file with only the header.
  if (count < 0 || count > names.Size() || count > repositoryNames.Size() ||
      !IsPlainFileName(fileName.ConvertToUTF8())) {
    std::fprintf(stderr, "DumpSettings: refused: %d settings of %d names and %d repositories into \"%s\"\n", count,
                 names.Size(), repositoryNames.Size(), fileName.CStr());
    return E_INVALIDARG;
  }
  KELIFrameSettings *settings = KELApplicationFrame::GetFrame()->GetSettings();
  std::vector<KELSettingsMacro::Entry> entries;
  // The lists are indexed from 1, so the last index is count itself, which the check above keeps
  // within both lists.
  for (int i = 1; i <= count; ++i) {
    KELSettingsMacro::Entry entry{repositoryNames[i], names[i], {}};
    // Any result but S_OK counts as no value, even a success code such as S_FALSE. The reset drops
    // whatever the read left in the entry.
    if (settings->ReadValue(entry.repository, entry.name, entry.value) != S_OK)
      entry.value = std::monostate();
    entries.push_back(std::move(entry));
  }
  return WriteWhole(GetMacroFilePath(fileName), KELSettingsMacro::Write(entries));
}

HRESULT KELUserSettingsManager::RunSettingsMacro(const KELString &path) {
  std::string text;
  KELString error;
  if (FAILED(KELRegularFile::Read(path, text, error))) {
    std::fprintf(stderr, "RunSettingsMacro: \"%s\" cannot be opened: %s\n", path.ConvertToChar(),
                 error.ConvertToChar());
    return E_FAIL;
  }
  std::vector<KELSettingsMacro::Entry> entries;
  if (!KELSettingsMacro::Parse(text, path, entries, error)) {
    std::fprintf(stderr, "RunSettingsMacro: %s; no value was changed\n", error.ConvertToChar());
    return E_FAIL;
  }
  KELIFrameSettings *settings = KELApplicationFrame::GetFrame()->GetSettings();
  HRESULT result = S_OK;
  KELListValKELString written;
  for (const KELSettingsMacro::Entry &entry : entries) {
    // A refused value does not stop the run; its repository is saved only if another of its values
    // was accepted.
    if (FAILED(settings->WriteValue(entry.repository, entry.name, entry.value))) {
      std::fprintf(stderr, "RunSettingsMacro: %s: \"%s\" of \"%s\" was refused\n", path.ConvertToChar(),
                   entry.name.ConvertToChar(), entry.repository.ConvertToChar());
      result = S_FALSE;
    } else if (!written.Locate(entry.repository)) {
      written.Append(entry.repository);
    }
  }
  // Each repository is saved once, after all writes. A failed save turns the result into E_FAIL,
  // even over S_FALSE, and the remaining repositories are still tried.
  for (const KELString &repository : written)
    if (FAILED(settings->Save(repository)))
      result = E_FAIL;
  return result;
}
