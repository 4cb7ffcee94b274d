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
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
struct Configuration {
  std::mutex Mutex;
  std::optional<KELString> Folders;
  std::optional<KELString> Language;
  // The names of the files (directories left out) of each folder listed, by folder path.
  std::unordered_map<std::string, std::unordered_set<std::string>> Listings;

  static Configuration &Get() {
    static Configuration configuration;
    return configuration;
  }
};

std::unordered_set<std::string> FilesIn(const std::string &folder) {
  std::unordered_set<std::string> files;
  std::error_code error;
  for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code status;
    if (entry.exists(status) && !entry.is_directory(status))
      files.insert(entry.path().filename().string());
  }
  return files;
}

// Whether `folder` holds the file `name`, the folder listed at its first question.
bool FolderHolds(const std::string &folder, const std::string &name) {
  Configuration &configuration = Configuration::Get();
  std::lock_guard lock(configuration.Mutex);
  auto listed = configuration.Listings.find(folder);
  if (listed == configuration.Listings.end())
    listed = configuration.Listings.emplace(folder, FilesIn(folder)).first;
  return listed->second.count(name) != 0;
}
} // namespace

void KELCatalogPath::Configure(const KELString &folders, const KELString &language) {
  {
    Configuration &configuration = Configuration::Get();
    std::lock_guard lock(configuration.Mutex);
    configuration.Folders = folders;
    configuration.Language = language;
    configuration.Listings.clear();
  }
  KELCatalogCache::Forget();
}

void KELCatalogPath::ForgetConfiguration() {
  {
    Configuration &configuration = Configuration::Get();
    std::lock_guard lock(configuration.Mutex);
    configuration.Folders.reset();
    configuration.Language.reset();
    configuration.Listings.clear();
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
  // A catalog name is a plain name, but the language may name a sub-folder path.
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
      std::string directory = sub.empty() ? base : base + sub;
      if (FolderHolds(directory, fileName)) {
        file = KELString(sub.empty() ? base + fileName : base + sub + "/" + fileName);
        return S_OK;
      }
    }
  }
  return E_FAIL;
}

void KELCatalogPath::ForgetListings() {
  Configuration &configuration = Configuration::Get();
  std::lock_guard lock(configuration.Mutex);
  configuration.Listings.clear();
}
