//===- KELCatalogPath.cpp - Where catalogs are looked up ------------------===//
#include "KELCatalogPath.h"

#include "KELCatalogCache.h"
#include "KELEnvironment.h"
#include "KELFileSystem.h"
#include "KELPlatformQueries.h"

#include <mutex>
#include <optional>

namespace {
struct Configuration {
  std::mutex Mutex;
  std::optional<KELString> Folders;
  std::optional<KELString> Language;

  static Configuration &Get() {
    static Configuration configuration;
    return configuration;
  }
};

bool IsRegularFile(const KELString &path) { return KELFileSystem::Exists(path) && !KELFileSystem::IsDirectory(path); }
} // namespace

void KELCatalogPath::Configure(const KELString &folders, const KELString &language) {
  {
    Configuration &configuration = Configuration::Get();
    std::lock_guard lock(configuration.Mutex);
    configuration.Folders = folders;
    configuration.Language = language;
  }
  KELCatalogCache::Forget();
}

void KELCatalogPath::ForgetConfiguration() {
  {
    Configuration &configuration = Configuration::Get();
    std::lock_guard lock(configuration.Mutex);
    configuration.Folders.reset();
    configuration.Language.reset();
  }
  KELCatalogCache::Forget();
}

KELString KELCatalogPath::GetFolders() {
  Configuration &configuration = Configuration::Get();
  std::lock_guard lock(configuration.Mutex);
  return configuration.Folders ? *configuration.Folders : KELEnvironment::GetOrEmpty("KELMsgCatalogPath");
}

KELString KELCatalogPath::GetLanguage() {
  Configuration &configuration = Configuration::Get();
  std::lock_guard lock(configuration.Mutex);
  return configuration.Language ? *configuration.Language : GetUserInterfaceLanguageName();
}

KELString KELCatalogPath::FileNameOf(const KELString &name, KELCatalogKind kind) {
  return name + (kind == KELCatalogKind::Message ? ".KELNls" : ".KELRsc");
}

HRESULT KELCatalogPath::FindCatalogFile(const KELString &name, KELCatalogKind kind, KELString &file) {
  return FindCatalogFile(name, kind, GetLanguage(), file);
}

HRESULT KELCatalogPath::FindCatalogFile(const KELString &name, KELCatalogKind kind, const KELString &language,
                                        KELString &file) {
  KELString fileName = FileNameOf(name, kind);
  KELListValKELString candidates;
  if (kind == KELCatalogKind::Message && !language.IsEmpty())
    candidates.Append(language + "/" + fileName);
  candidates.Append(fileName);
  for (const KELString &folder : GetFolders().Split(';')) {
    for (const KELString &candidate : candidates) {
      KELString found;
      if (SUCCEEDED(KELFileSystem::FindPath(candidate, folder, found)) && IsRegularFile(found)) {
        file = found;
        return S_OK;
      }
    }
  }
  return E_FAIL;
}
