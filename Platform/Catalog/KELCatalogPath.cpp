//===- KELCatalogPath.cpp - Where catalogs are looked up ------------------===//
#include "KELCatalogPath.h"

#include "KELCatalogCache.h"
#include "KELEnvironment.h"
#include "KELFileSystem.h"
#include "KELPlatformQueries.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {
// Works out where a catalog file may stand, from a folder list and a language that are either
// configured or taken from the environment and the platform. CandidateFiles builds the paths in
// search order, and FindCatalogFile returns the first one that is a file. WithCurrentBases keeps
// the split folder list between calls. One non-recursive mutex guards all this state, so
// GetFolders and GetLanguage must not be called while it is held.
struct Configuration {
  std::mutex Mutex;
  // Unset means "ask the environment"; a set but empty text is a configured value and gives no
  // folders.
  std::optional<KELString> Folders;
  std::optional<KELString> Language;
  // The folders split and written with "/" and a trailing "/", kept for the
  // folder list they were made from.
  std::optional<KELString> BasesMadeFrom;
  std::vector<std::string> Bases;

  static Configuration &Get() {
    static Configuration configuration;
    return configuration;
  }
};

// One status query answers both: the path exists and is no folder.
bool IsFile(const std::string &path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// Empty parts are dropped: "/a;;/b" gives two bases, not three. The trailing "/" lets callers
// append a file name directly.
std::vector<std::string> BasesOf(const KELString &folders) {
  std::vector<std::string> bases;
  for (const KELString &folder : folders.Split(';')) {
    if (folder.IsEmpty())
      continue;
    std::string base = KELFileSystem::NormalisePath(folder).Str();
    if (!base.ends_with('/'))
      base += '/';
    bases.push_back(std::move(base));
  }
  return bases;
}

// Calls `use` with the bases of the folders in use, split again only when
// the folder list changed.
template <typename Use> void WithCurrentBases(const Use &use) {
  // Must come before the lock below, since GetFolders takes the same mutex.
  KELString folders = KELCatalogPath::GetFolders();
  Configuration &configuration = Configuration::Get();
  std::lock_guard lock(configuration.Mutex);
  // An unset BasesMadeFrom differs from every list, so the first call always splits.
  if (configuration.BasesMadeFrom != folders) {
    configuration.Bases = BasesOf(folders);
    configuration.BasesMadeFrom = std::move(folders);
  }
  // Runs under the lock, so `use` must not call back into functions that take it.
  use(configuration.Bases);
}
} // namespace

void KELCatalogPath::Configure(const KELString &folders, const KELString &language) {
  {
    Configuration &configuration = Configuration::Get();
    std::lock_guard lock(configuration.Mutex);
    configuration.Folders = folders;
    configuration.Language = language;
  }
  // Called after the lock is released and the new values are stored, so a catalog read after the
  // tables are emptied uses the new folders and language.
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
  // Returned by value, so the caller's copy stays valid when another thread reconfigures.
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
  for (std::string &candidate : CandidateFiles(name, kind, language))
    if (IsFile(candidate)) {
      file = KELString(std::move(candidate));
      return S_OK;
    }
  // `file` is left as it was when nothing is found.
  return E_FAIL;
}

// For message catalog "M", language "French" and bases "/a/" and "/b/", the order is
// "/a/French/M.KELNls", "/a/M.KELNls", "/b/French/M.KELNls", "/b/M.KELNls". A plain file in an
// earlier folder therefore wins over a localised one in a later folder.
std::vector<std::string> KELCatalogPath::CandidateFiles(const KELString &name, KELCatalogKind kind,
                                                        const KELString &language) {
  const std::string fileName = FileNameOf(name, kind).Str();
  // Messages are looked for in the language's sub-folder first, then in the folder itself.
  std::string languageFolder;
  // Resources and an empty language get no sub-folder, which leaves one candidate per base.
  if (kind == KELCatalogKind::Message && !language.IsEmpty())
    languageFolder = KELFileSystem::NormalisePath(language).Str() + "/";
  std::vector<std::string> candidates;
  WithCurrentBases([&](const std::vector<std::string> &bases) {
    candidates.reserve(bases.size() * (languageFolder.empty() ? 1 : 2));
    for (const std::string &base : bases) {
      if (!languageFolder.empty())
        candidates.push_back(base + languageFolder + fileName);
      candidates.push_back(base + fileName);
    }
  });
  return candidates;
}
