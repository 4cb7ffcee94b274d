//===- KELCatalogCache.cpp - Catalogs read once per process ---------------===//
#include "KELCatalogCache.h"

#include "KELRegularFile.h"

#include <cstdio>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {
// Keeps catalogs in process-wide tables once they have been looked up. Get and GetFallback go
// through Remembered, which returns a stored entry or has Read build one from the candidate files;
// a failed read is stored too, as an entry with a null Catalog and an error text. Lookup and Find
// then take a key's text from such an entry, and MissText words the failure. One mutex guards the
// three tables, while the entries are handed out as shared pointers to const and read without it.
struct Cache {
  struct Hash {
    using is_transparent = void;
    // Not noexcept, so that the table keeps each name's hash (see KELCatalogFile).
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  using Entries = std::unordered_map<std::string, std::shared_ptr<const KELCatalogCache::Entry>, Hash, std::equal_to<>>;

  std::mutex Mutex;
  Entries Messages;
  Entries Resources;
  Entries Fallbacks;

  // Only picks the table and touches nothing in it, so no lock is taken here; Remembered locks
  // before it looks inside.
  Entries &Of(KELCatalogKind kind) { return kind == KELCatalogKind::Message ? Messages : Resources; }

  static Cache &Get() {
    static Cache cache;
    return cache;
  }
};

// The name becomes part of a path, so it must not lead out of the catalog folders. ".." is refused
// anywhere, which also rules out a name such as "a..b".
bool IsPlainName(const KELString &name) {
  return !name.IsEmpty() && !name.Contains("/") && !name.Contains("\\") && !name.Contains("..");
}

std::shared_ptr<const KELCatalogCache::Entry> Missing(const std::string &error) {
  auto entry = std::make_shared<KELCatalogCache::Entry>();
  entry->Error = error;
  return entry;
}

std::shared_ptr<const KELCatalogCache::Entry> Read(const KELString &name, KELCatalogKind kind,
                                                   const KELString &language) {
  KELString fileName = KELCatalogPath::FileNameOf(name, kind);
  if (!IsPlainName(name))
    return Missing("Catalog \"" + name.Str() + "\" not found: a catalog name is a plain name, without a folder");
  // Each place is tried by opening the file there: a missing catalog costs
  // one failed open per place, a found one no status query.
  std::string text;
  std::string file;
  for (std::string &candidate : KELCatalogPath::CandidateFiles(name, kind, language)) {
    KELString error;
    // A failure ends the search, so an unreadable file is reported instead of being hidden by one
    // in a later folder. A success code other than S_OK moves on to the next candidate.
    HRESULT read = KELRegularFile::ReadIfPresent(candidate, text, error);
    if (FAILED(read))
      return Missing("Catalog \"" + name.Str() + "\" not found: " + candidate + " cannot be read: " + error.Str());
    if (read == S_OK) {
      file = std::move(candidate);
      break;
    }
  }
  // Still empty when no candidate gave S_OK, which includes an empty folder list.
  if (file.empty())
    return Missing("Catalog \"" + name.Str() + "\" not found: no " + fileName.Str() + " along \"" +
                   KELCatalogPath::GetFolders().Str() + "\" (language \"" + language.Str() + "\")");
  auto entry = std::make_shared<KELCatalogCache::Entry>();
  auto catalog = std::make_shared<KELCatalogFile>(KELCatalogFile::Parse(text, file));
  // Problems do not make the catalog missing: the entries that parsed well stay usable.
  for (const KELString &problem : catalog->Problems())
    std::fprintf(stderr, "%s\n", problem.ConvertToChar());
  entry->Catalog = std::move(catalog);
  entry->File = std::move(file);
  return entry;
}
} // namespace

namespace {
constexpr const char *kFallbackLanguage = "English";

// `language` is a callable, so the language is only worked out when the table has no entry for the
// name.
template <typename Language>
std::shared_ptr<const KELCatalogCache::Entry> Remembered(Cache::Entries &entries, const KELString &name,
                                                         KELCatalogKind kind, const Language &language) {
  Cache &cache = Cache::Get();
  {
    // The lock is released before Read, so that a slow file does not hold up look-ups of other
    // catalogs.
    std::lock_guard lock(cache.Mutex);
    auto found = entries.find(name.View());
    if (found != entries.end())
      return found->second;
  }
  auto entry = Read(name, kind, language());
  std::lock_guard lock(cache.Mutex);
  // Two threads may both miss and read the same file. try_emplace keeps the entry stored first,
  // and the later thread returns that one and drops its own.
  return entries.try_emplace(name.Str(), entry).first->second;
}

KELString LanguageInUse() { return KELCatalogPath::GetLanguage(); }
KELString FallbackLanguage() { return kFallbackLanguage; }

// Why `key` is not found in `entry`: the text a failed look-up reports.
std::string MissText(const KELCatalogCache::Entry &entry, std::string_view name, std::string_view key) {
  // The key is checked first, so a malformed key is reported as such even when the catalog is
  // missing too.
  std::string error = KELCatalogFile::KeyProblem(key);
  if (!error.empty())
    return error;
  if (!entry.Catalog)
    return entry.Error.empty() ? "Catalog \"" + std::string(name) + "\" not found" : entry.Error;
  return std::string(key) + " not defined in catalog \"" + std::string(name) + "\" (" + entry.File + ")";
}
} // namespace

std::shared_ptr<const KELCatalogCache::Entry> KELCatalogCache::Get(const KELString &name, KELCatalogKind kind) {
  // The tables are keyed by name alone, without the language, so a new language takes effect only
  // after Forget.
  return Remembered(Cache::Get().Of(kind), name, kind, LanguageInUse);
}

std::shared_ptr<const KELCatalogCache::Entry> KELCatalogCache::GetFallback(const KELString &name) {
  // With English in use the fallback is the ordinary message catalog, so it is shared instead of
  // being read into a second table.
  if (KELCatalogPath::GetLanguage() == kFallbackLanguage)
    return Get(name, KELCatalogKind::Message);
  return Remembered(Cache::Get().Fallbacks, name, KELCatalogKind::Message, FallbackLanguage);
}

std::optional<std::string> KELCatalogCache::Lookup(const KELString &name, KELCatalogKind kind, const KELString &key,
                                                   std::string &error) {
  // The temporary pointer from Get keeps the entry alive until the inner Lookup has copied the
  // text.
  return Lookup(*Get(name, kind), name, key, error);
}

std::optional<std::string> KELCatalogCache::Lookup(const Entry &entry, const KELString &name, const KELString &key,
                                                   std::string &error) {
  // A file holds only keys that can be keys, so a found key needs no check.
  if (const std::string *text = entry.Catalog ? entry.Catalog->Find(key.View()) : nullptr) {
    error.clear();
    return *text;
  }
  error = MissText(entry, name.View(), key.View());
  return std::nullopt;
}

const std::string *KELCatalogCache::Find(const std::shared_ptr<const Entry> &entry, const KELString &name,
                                         const KELString &key, Miss &miss) {
  const std::string *text = entry->Catalog ? entry->Catalog->Find(key.View()) : nullptr;
  if (text) {
    miss.Clear();
    return text;
  }
  miss.Record(entry, name, key);
  return nullptr;
}

void KELCatalogCache::Miss::Clear() {
  _entry.reset();
  _text.clear();
}

// Holding the entry lets Text word the miss even after Forget has emptied the tables.
void KELCatalogCache::Miss::Record(std::shared_ptr<const Entry> entry, const KELString &name, const KELString &key) {
  _entry = std::move(entry);
  _name.assign(name.View());
  _key.assign(key.View());
  _text.clear();
}

// The entry must be dropped, because Text prefers it to the written text.
void KELCatalogCache::Miss::Record(std::string text) {
  _entry.reset();
  _text = std::move(text);
}

std::string KELCatalogCache::Miss::Text() const { return _entry ? MissText(*_entry, _name, _key) : _text; }

// Entries that callers still hold outlive this; only the tables let go of them.
void KELCatalogCache::Forget() {
  Cache &cache = Cache::Get();
  std::lock_guard lock(cache.Mutex);
  cache.Messages.clear();
  cache.Resources.clear();
  cache.Fallbacks.clear();
}
