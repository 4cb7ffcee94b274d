//===- KELPrefsFrameOptions.cpp - How the host sets up the platform -------===//
#include "KELPrefsFrameOptions.h"

#include "KELPrefsFrameLanguages.h"
#include "KELPrefsFrameNotices.h"
#include "KELSettingStore.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {
std::string Absolute(const std::string &path) {
  return path.empty() ? path : std::filesystem::absolute(path).lexically_normal().string();
}

void Set(const char *name, const std::string &value) { ::setenv(name, value.c_str(), 1); }

/// Creates the missing folders of `folder` for this user alone (0700), as the
/// settings store creates its own; folders already there are left as they are.
void CreatePrivateFolders(const std::filesystem::path &folder) {
  std::filesystem::path walked;
  for (const auto &part : folder) {
    walked /= part;
    ::mkdir(walked.c_str(), 0700);
  }
}
} // namespace

void KELPrefsFrameOptions::AddTo(CLI::App &app) {
  app.add_option("--root", installationRoot, "Installation root (its resources/ folder holds catalogs and switches)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--catalogs", catalogFolders,
                 "Catalog folders separated by ';' (default: <root>/resources/msgcatalog); the component "
                 "folders follow from them");
  app.add_option("--settings", userSettings, "User settings folder (default: the settings store's own)");
  app.add_option("--reference", referenceSettings, "Reference (administrator) settings folder, highest level first")
      ->check(CLI::ExistingDirectory);
  app.add_option("--administer", administeredSettings,
                 "Administrator mode: the reference folder whose settings this run administers");
  app.add_option("--language", language, "User-interface language (English, French, German ...)");
  app.add_option("--switch", switches, "Feature switch NAME=VERSION (repeatable); overrides the installation's file");
  app.add_flag("--a2x", a2x, "A2X mode");
  app.add_option("--library", library, "The preference library to load")->check(CLI::ExistingFile);
}

bool KELPrefsFrameOptions::Apply(std::string &error) const {
  if (!installationRoot.empty() &&
      !std::filesystem::is_directory(std::filesystem::path(installationRoot) / "resources")) {
    error = KELPrefsFrameNotices::Text("Notice.NoInstallation", {installationRoot});
    return false;
  }
  if (!installationRoot.empty()) {
    Set("KELInstallationRoot", Absolute(installationRoot));
    if (catalogFolders.empty())
      Set("KELMsgCatalogPath", Absolute(installationRoot) + "/resources/msgcatalog");
  }
  if (!catalogFolders.empty())
    Set("KELMsgCatalogPath", catalogFolders);
  if (!language.empty()) {
    // A language no catalog holds is told; it stays the language in use
    // (its search folding, its index file), its texts come in English.
    const char *folders = std::getenv("KELMsgCatalogPath");
    std::string unknown = KELPrefsFrameLanguages::Check(language, folders ? folders : "");
    if (!unknown.empty())
      std::fprintf(stderr, "prefs-frame: %s\n", unknown.c_str());
    Set("KELUILanguage", language);
  }
  if (!switches.empty()) {
    std::string joined;
    for (const std::string &entry : switches)
      joined += (joined.empty() ? "" : ";") + entry;
    Set("KELFeatureSwitches", joined);
  }
  if (a2x)
    Set("KELA2XMode", "1");
  if (userSettings.empty() && referenceSettings.empty() && administeredSettings.empty())
    return true;
  std::vector<std::string> references;
  for (const std::string &folder : referenceSettings)
    references.push_back(Absolute(folder));
  std::string user = Absolute(userSettings);
  if (!user.empty())
    CreatePrivateFolders(user);
  // The user's folder also keeps what the window writes of its own, such as
  // a search index written again because it was older than its pages.
  if (!user.empty() && !std::getenv("KELUserSettingPath"))
    Set("KELUserSettingPath", user);
  if (FAILED(KELSettingStore::Configure(user, references, Absolute(administeredSettings)))) {
    error = KELPrefsFrameNotices::Text("Notice.NotAdministered", {administeredSettings});
    return false;
  }
  return true;
}
