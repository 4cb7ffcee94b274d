//===- KELCatalogPath.cpp - Where catalogs are looked up ------------------===//
#include "KELCatalogPath.h"

#include "KELCatalogCache.h"
#include "KELEnvironment.h"
#include "KELFileSystem.h"
#include "KELPlatformQueries.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

// One status query answers both: the path exists and is no folder.
bool IsFile(const std::string &path) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}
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
  const std::string fileName = FileNameOf(name, kind).Str();
  // Messages are looked for in the language's sub-folder first, then in the folder itself.
  std::vector<std::string> subFolders;
  if (kind == KELCatalogKind::Message && !language.IsEmpty())
    subFolders.push_back(KELFileSystem::NormalisePath(language).Str());
  subFolders.emplace_back();
  for (const KELString &folder : GetFolders().Split(';')) {
    if (folder.IsEmpty())
      continue;
    std::string base = KELFileSystem::NormalisePath(folder).Str();
    if (!base.ends_with('/'))
      base += '/';
    for (const std::string &sub : subFolders) {
      std::string candidate = sub.empty() ? base + fileName : base + sub + "/" + fileName;
      if (IsFile(candidate)) {
        file = KELString(std::move(candidate));
        return S_OK;
      }
    }
  }
  return E_FAIL;
}
