//===- KELPrefsFrameLanguages.cpp - The languages an installation's catalogs hold ===//
#include "KELPrefsFrameLanguages.h"

#include "KELPrefsFrameNotices.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// A language folder holds catalogs directly; a folder with many entries is
// not read to its end.
constexpr int kMostEntriesLooked = 10000;

// Stops at the first regular file with the extension, compared with case. A folder that cannot be
// opened counts as holding none, and a file named just ".KELNls" has no extension and does not
// count.
bool HoldsMessageCatalog(const fs::path &folder) {
  std::error_code failure;
  int looked = 0;
  for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end && looked < kMostEntriesLooked;
       entry.increment(failure), ++looked)
    if (entry->path().extension() == ".KELNls" && entry->is_regular_file(failure))
      return true;
  return false;
}
} // namespace

std::vector<std::string> KELPrefsFrameLanguages::Held(const std::string &catalogFolders) {
  std::set<std::string> languages;
  std::istringstream folders(catalogFolders);
  for (std::string folder; std::getline(folders, folder, ';');) {
    if (folder.empty())
      continue;
    std::error_code failure;
    int looked = 0;
    // The increment resets `failure`, so an entry whose type cannot be read is skipped without
    // ending the loop; a folder that cannot be opened adds nothing and the next one is tried.
    for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end && looked < kMostEntriesLooked;
         entry.increment(failure), ++looked)
      if (entry->is_directory(failure) && HoldsMessageCatalog(entry->path()))
        languages.insert(entry->path().filename().string());
  }
  // The set gives the names sorted and once each, even when several catalog folders hold the same
  // language.
  return {languages.begin(), languages.end()};
}

// An empty result means the language is accepted, which includes an empty language. The comparison
// is exact, so "english" does not match a folder "English".
std::string KELPrefsFrameLanguages::Check(const std::string &language, const std::string &catalogFolders) {
  if (language.empty())
    return {};
  std::vector<std::string> held = Held(catalogFolders);
  if (std::find(held.begin(), held.end(), language) != held.end())
    return {};
  std::string listed;
  for (const std::string &name : held)
    listed += (listed.empty() ? "" : ", ") + name;
  // With nothing held there is no list to offer, so a separate notice is used; otherwise the names
  // are joined, as in "English, French".
  return listed.empty() ? KELPrefsFrameNotices::Text("Notice.UnknownLanguageNoFolder", {language})
                        : KELPrefsFrameNotices::Text("Notice.UnknownLanguage", {language, listed});
}
