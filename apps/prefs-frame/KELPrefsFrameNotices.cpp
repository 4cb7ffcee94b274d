//===- KELPrefsFrameNotices.cpp - What the host tells on the terminal -----===//
#include "KELPrefsFrameNotices.h"

#include "KELCatalogFile.h"
#include "KELRegularFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {
constexpr const char *kCatalog = "KELPrefsFrame";
// A catalog of the host's notices is a few kilobytes.
constexpr std::size_t kMostCatalogBytes = 256u * 1024u;

// Every notice, with its English text for a catalog that lacks it.
struct Notice {
  const char *key;
  const char *english;
};
constexpr Notice kNotices[] = {
    {"Notice.UnknownLanguage", "no catalog is in the language \"/p1\" (the catalogs hold /p2); its texts are shown in "
                               "English"},
    {"Notice.UnknownLanguageNoFolder",
     "no catalog is in the language \"/p1\" (the catalogs hold no language folder); its texts are shown in English"},
    {"Notice.UnknownPath", "the trees have no node \"/p1\" (--path); the window opens on its default page"},
    {"Notice.NoInstallation", "--root \"/p1\" holds no installation: it has no resources folder (the window's "
                              "catalogs, component files and feature switches)"},
    {"Notice.NotAdministered", "the administered folder \"/p1\" is not one of the --reference folders"},
    {"Notice.NotOpened", "the Preferences window did not open; check --root and --catalogs"},
    {"Notice.NotOpenedToldAbove",
     "the Preferences window did not open; check --root and --catalogs (the messages above tell why)"},
    {"Notice.PortBusy", "cannot listen on 127.0.0.1:/p1: the port is in use by another program or not allowed; choose "
                        "another with --port, or --port 0 for a free one"},
    {"Notice.StoppedWhileStarting", "stopped by signal /p1 while the window started"},
    {"Notice.NoLog", "/p1; the host runs without its log"},
    {"Notice.UnknownOption", "unknown option \"/p1\"; see --help"},
    {"Notice.UnknownSubcommand",
     "unknown subcommand \"/p1\"; the subcommands are serve, replay, snapshot, search and index"},
    {"Notice.DumpNotWritten", "the dump could not be written to /p1"},
};

// The catalogs Text searches before the built-in table. Either may be absent, and `language` stays
// empty when the language in use is English itself.
struct Catalogs {
  std::optional<KELCatalogFile> language;
  std::optional<KELCatalogFile> english;
};

std::mutex &Guard() {
  static std::mutex guard;
  return guard;
}

// Returns a reference to the shared pointer itself, so callers must hold Guard() while they read
// or replace it. It starts with an empty Catalogs, so Text can dereference it before Use was ever
// called.
std::shared_ptr<const Catalogs> &InUse() {
  static std::shared_ptr<const Catalogs> catalogs = std::make_shared<Catalogs>();
  return catalogs;
}

// The pointer is copied under the lock. A reader then keeps its catalogs alive without the lock,
// even if Use puts others in place meanwhile.
std::shared_ptr<const Catalogs> Current() {
  std::lock_guard<std::mutex> lock(Guard());
  return InUse();
}

// The host's catalog of `language`, when its file is there and can be read;
// its malformed entries are told as for every catalog.
std::optional<KELCatalogFile> Read(const std::string &folder, const std::string &language) {
  // The language becomes one folder name of the path, so separators and ".." are refused;
  // otherwise the path could leave `folder`.
  if (folder.empty() || language.empty() || language.find_first_of("/\\") != std::string::npos || language == "..")
    return std::nullopt;
  std::string file = (std::filesystem::path(folder) / language / (std::string(kCatalog) + ".KELNls")).string();
  std::string text;
  KELString cause;
  // A file that is absent, unreadable or over the size limit is passed over without a message;
  // Text then falls back to the next source.
  if (FAILED(KELRegularFile::Read(KELString(file), text, cause, kMostCatalogBytes)))
    return std::nullopt;
  KELCatalogFile catalog = KELCatalogFile::Parse(text, file);
  for (const KELString &problem : catalog.Problems())
    std::fprintf(stderr, "%s\n", problem.ConvertToChar());
  return catalog;
}
} // namespace

void KELPrefsFrameNotices::Use(const std::string &folder, const std::string &language) {
  // The new set is filled before the lock is taken, so reading files does not hold up Text in
  // other threads, and they see either the old set or the whole new one.
  auto catalogs = std::make_shared<Catalogs>();
  catalogs->english = Read(folder, "English");
  // English was read just above; reading it again would print its problems twice.
  if (language != "English")
    catalogs->language = Read(folder, language);
  std::lock_guard<std::mutex> lock(Guard());
  InUse() = std::move(catalogs);
}

std::string KELPrefsFrameNotices::Text(const char *key, std::initializer_list<std::string> params) {
  const char *english = nullptr;
  // Compared as string_view, because comparing two `const char *` would compare addresses and not
  // the characters.
  for (const Notice &notice : kNotices)
    if (std::string_view(notice.key) == key)
      english = notice.english;
  // The table decides which keys exist: a key found only in a catalog file is still returned as
  // itself.
  if (!english)
    return key;
  // Held until the function returns, because `text` points into one of these catalogs.
  std::shared_ptr<const Catalogs> catalogs = Current();
  const std::string *text = nullptr;
  // The order of this list is the order of preference. With French in use, a key only the English
  // file has comes from that file; a key neither has keeps the English text of the table.
  for (const std::optional<KELCatalogFile> *catalog : {&catalogs->language, &catalogs->english})
    if (!text && *catalog)
      text = (*catalog)->Find(key);
  // These views refer to the strings in `params`, which live until the caller's whole expression
  // ends, so they must not be stored.
  std::vector<std::string_view> values(params.begin(), params.end());
  // "Notice.DumpNotWritten" with {"out.xml"} gives "the dump could not be written to out.xml" from
  // the table's text.
  return KELCatalogFile::SubstituteParameters(text ? std::string_view(*text) : std::string_view(english), values);
}

void KELPrefsFrameNotices::Tell(const char *key, std::initializer_list<std::string> params) {
  std::fprintf(stderr, "prefs-frame: %s\n", Text(key, params).c_str());
}

std::vector<std::pair<std::string, std::string>> KELPrefsFrameNotices::Table() {
  std::vector<std::pair<std::string, std::string>> table;
  for (const Notice &notice : kNotices)
    table.emplace_back(notice.key, notice.english);
  return table;
}

std::string KELPrefsFrameNotices::BuiltInFolder() { return KEL_PREFS_FRAME_CATALOG_FOLDER; }
