//===- KELAfrSearchIndexFingerprint.cpp - What a search index was built from -===//
#include "KELAfrSearchIndexFingerprint.h"

#include "KELAfrSearchIndexFiles.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELFileSystem.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// Records which page files and catalogs an index was built from, so that a later run can tell
// whether they have changed. Compute walks the component and catalog folders, hashes the files it
// picks and joins one line per file into a text. WriteBeside stores that text next to the index,
// IsStale computes it afresh and compares the two, and Changes lists the differences between two
// such texts. The stored text describes the files at the moment of writing, so it must be written
// while they are still those the index was built from.
struct Source {
  std::string kind;
  std::size_t folder;
  fs::path file;
  std::string relative;
};

std::vector<std::string> FoldersOf(KELString list) {
  std::vector<std::string> folders;
  // Empty entries are dropped before the callers number the folders: ";A;;B" yields A as folder 1
  // and B as folder 2.
  for (const KELString &folder : list.Split(';'))
    if (!folder.IsEmpty())
      folders.push_back(KELFileSystem::NormalisePath(folder).Str());
  return folders;
}

/// The SHA-256 of the file's content in hexadecimal; empty when it cannot be read.
std::string DigestOf(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::string();
  // The deleter frees the context on every return path.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
    return std::string();
  std::array<char, 65536> buffer{};
  while (in) {
    // The last read usually comes up short and ends the loop, yet its bytes still count, hence the
    // check of gcount. A file of 70000 bytes is hashed as 65536 and then 4464 bytes.
    in.read(buffer.data(), buffer.size());
    if (in.gcount() > 0)
      EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &length);
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, then low half: the byte 0xA7 becomes "a7".
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

/// Adds the files of `folder` (below it when `recursive`) whose extension is
/// one of `extensions`; false once more than MostFiles were found.
bool AddFiles(std::vector<Source> &sources, const std::string &kind, std::size_t number, const fs::path &root,
              const fs::path &folder, bool recursive, std::initializer_list<const char *> extensions) {
  std::error_code error;
  // A folder that does not exist adds nothing and is no failure, since a listed folder need not
  // have a counterpart on disk.
  if (!fs::is_directory(folder, error))
    return true;
  // Returns true to go on with the walk, also for entries it passes over, and false to stop it.
  auto consider = [&](const fs::directory_entry &entry) {
    if (!entry.is_regular_file(error))
      return true;
    const std::string extension = entry.path().extension().string();
    // The comparison is exact, so case matters: ".XML" does not match ".xml".
    if (std::none_of(extensions.begin(), extensions.end(), [&](const char *e) { return extension == e; }))
      return true;
    // The path is kept relative to the root, not to the folder walked, so a catalog in a language
    // sub-folder reads "German/x.KELNls" and stays distinct from "x.KELNls" above it.
    sources.push_back({kind, number, entry.path(), entry.path().lexically_relative(root).generic_string()});
    // The count runs over all calls that share the list. The 100000th file still passes; the
    // 100001st stops the walk and makes Compute fail.
    return sources.size() <= KELAfrSearchIndexFingerprint::MostFiles;
  };
  if (recursive) {
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
      if (!consider(*it))
        return false;
  } else {
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      if (!consider(*it))
        return false;
  }
  return true;
}
} // namespace

HRESULT KELAfrSearchIndexFingerprint::Compute(std::string &fingerprint) {
  std::vector<Source> sources;
  KELString componentList = KELEnvironment::GetOrEmpty("KELMsgCatalogPath");
  // The component folders have no variable of their own here; they are taken to be siblings of the
  // catalog folders. The separators stay, so the list can still be split.
  componentList.ReplaceAll("msgcatalog", "CAfrComponents");
  const std::vector<std::string> components = FoldersOf(componentList);
  for (std::size_t i = 0; i < components.size(); ++i)
    if (!AddFiles(sources, "page", i + 1, components[i], components[i], true, {".xml"}))
      return E_FAIL;
  const std::vector<std::string> catalogs = FoldersOf(KELCatalogPath::GetFolders());
  const std::string language = KELCatalogPath::GetLanguage().Str();
  for (std::size_t i = 0; i < catalogs.size(); ++i) {
    const fs::path folder(catalogs[i]);
    // The folder itself is read without descending, for both kinds of catalog; of its sub-folders,
    // only the one of the current language is read, and there only message catalogs. A catalog of
    // another language thus does not make this index stale.
    if (!AddFiles(sources, "catalog", i + 1, folder, folder, false, {".KELNls", ".KELRsc"}) ||
        (!language.empty() && !AddFiles(sources, "catalog", i + 1, folder, folder / language, false, {".KELNls"})))
      return E_FAIL;
  }
  std::vector<std::string> lines;
  lines.reserve(sources.size());
  for (const Source &source : sources)
    lines.push_back(DigestOf(source.file) + " " + source.kind + " " + std::to_string(source.folder) + " " +
                    source.relative);
  std::sort(lines.begin(), lines.end(),
            [](const std::string &a, const std::string &b) { return a.substr(65) < b.substr(65); });
  // Cleared only after the file limit has been passed, so a failed call leaves the caller's text
  // as it was.
  fingerprint.clear();
  for (const std::string &line : lines)
    fingerprint += line + "\n";
  return S_OK;
}

KELString KELAfrSearchIndexFingerprint::CompanionOf(const KELString &indexPath) { return indexPath + ".fingerprint"; }

HRESULT KELAfrSearchIndexFingerprint::WriteBeside(const KELString &indexPath) {
  std::string fingerprint;
  const fs::path companion(KELFileSystem::NormalisePath(CompanionOf(indexPath)).Str());
  std::error_code ignored;
  if (FAILED(Compute(fingerprint))) {
    // An old companion must not stay beside the index when no new fingerprint can be computed;
    // without one, IsStale returns true.
    fs::remove(companion, ignored);
    return E_FAIL;
  }
  std::ofstream out(companion, std::ios::binary | std::ios::trunc);
  out << fingerprint;
  return out.good() ? S_OK : E_FAIL;
}

bool KELAfrSearchIndexFingerprint::IsStale(const KELString &indexPath) {
  // Opened in binary, as WriteBeside does, so that line ends are not translated and the texts can
  // be compared byte for byte.
  std::ifstream in(KELFileSystem::NormalisePath(CompanionOf(indexPath)).Str(), std::ios::binary);
  if (!in || !KELFileSystem::Exists(indexPath))
    return true;
  std::stringstream recorded;
  recorded << in.rdbuf();
  std::string current;
  // A fingerprint that cannot be computed counts as a difference, so doubt leads to "stale".
  return FAILED(Compute(current)) || recorded.str() != current;
}

bool KELAfrSearchIndexFingerprint::IsIndexToSearchStale() {
  return IsStale(KELAfrSearchIndexFiles::LocateIndexFileForReading());
}

std::vector<std::string> KELAfrSearchIndexFingerprint::Changes(const std::string &recorded,
                                                               const std::string &current) {
  auto linesOf = [](const std::string &text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      lines.insert(line);
    return lines;
  };
  // A file whose content changed has a different digest and so appears twice, as a "- " line and a
  // "+ " line. The sets make the order of lines in the inputs irrelevant; removed lines come first
  // in the result.
  const std::set<std::string> before = linesOf(recorded), after = linesOf(current);
  std::vector<std::string> changes;
  for (const std::string &line : before)
    if (!after.count(line))
      changes.push_back("- " + line);
  for (const std::string &line : after)
    if (!before.count(line))
      changes.push_back("+ " + line);
  return changes;
}
