//===- KELSettingStore.cpp - Configuration and open repositories ----------===//
#include "KELSettingStore.h"

#include "KELEnvironment.h"
#include "KELSettingCore.h"
#include "KELSettingFile.h"
#include "KELSettingFileLayer.h"
#include "KELSettingRepository.h"
#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace {
/// The process's store: its configuration, its file layer and the open
/// repositories. The store holds one reference to each repository object, so
/// that a repository and its working values live for the process (until the
/// next Configure) whoever releases it.
struct Store {
  // Guards all the fields below. It is not recursive, so Apply, EnsureConfigured and
  // FromEnvironment, which run with it held, must not call a function that locks it again, such as
  // GetConfiguration.
  std::mutex mutex;
  bool configured = false;
  KELSettingStoreConfiguration configuration;
  std::shared_ptr<KELSettingFileLayer> files = std::make_shared<KELSettingFileLayer>();
  // Keyed by Key(name), as are the two maps below. An older and a newer repository of the same
  // name are built over the same core, so they work on one set of values.
  std::map<std::string, std::shared_ptr<KELSettingCore>> cores;
  std::map<std::string, KELSmartPtr<KELSettingRepository>> older;
  std::map<std::string, KELSmartPtr<KELSysSettingRepository>> newer;
};

// Made at the first call, so code that runs during static initialisation can already use it.
Store &TheStore() {
  static Store store;
  return store;
}

// Folds byte by byte: "Docs.Main" and "DOCS.main" both become "docs.main". In the C locale only
// ASCII letters change, so names that differ in the case of an accented letter stay distinct.
std::string Key(std::string_view name) {
  std::string key(name);
  // The parameter is unsigned char because std::tolower is undefined for a negative char, which a
  // UTF-8 byte can be.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

// Works on the text alone: the folder need not exist and symbolic links are not followed.
// "/etc/kel/../ref//" becomes "/etc/ref".
std::string Normalised(const std::string &folder) {
  std::string text = std::filesystem::path(folder).lexically_normal().string();
  // The size test keeps the root folder "/" from becoming empty.
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  return text;
}

/// Applies a configuration; the store's mutex is held.
void Apply(Store &store, KELSettingStoreConfiguration configuration) {
  store.configuration = std::move(configuration);
  store.configured = true;
  // All three maps must go together. A repository left in its slot would be handed out again with
  // the old folders, and a core left behind would be put under a new repository. A repository that
  // a caller still holds lives on by the caller's own reference.
  store.older.clear();
  store.newer.clear();
  store.cores.clear();
}

/// Builds a configuration; nothing when the administered folder is not a reference folder.
std::optional<KELSettingStoreConfiguration>
Build(const std::string &userFolder, const std::vector<std::string> &references, const std::string &administered) {
  KELSettingStoreConfiguration configuration;
  configuration.userFolder = Normalised(userFolder.empty() ? KELSettingStore::DefaultUserFolder() : userFolder);
  // Empty pieces take no level: "/a", "" and "/b" give level 0 for "/a" and level 1 for "/b".
  for (const std::string &folder : references)
    if (!folder.empty())
      configuration.referenceFolders.push_back(Normalised(folder));
  if (!administered.empty()) {
    // Both sides are normalised, so "/ref/b/" finds "/ref/b". A folder listed twice matches at its
    // first, and so highest, level.
    auto found = std::find(configuration.referenceFolders.begin(), configuration.referenceFolders.end(),
                           Normalised(administered));
    if (found == configuration.referenceFolders.end())
      return std::nullopt;
    // The index counts in the filtered list, not in `references`, whose empty entries were
    // dropped.
    configuration.administeredLevel = static_cast<int>(found - configuration.referenceFolders.begin());
  }
  return configuration;
}

// Called with the store's mutex held. Log can be used here because it takes a mutex of its own.
KELSettingStoreConfiguration FromEnvironment() {
  std::string user = KELEnvironment::GetOrEmpty("KELUserSettingPath").Str();
  std::vector<std::string> references;
  for (const KELString &piece : KELEnvironment::GetOrEmpty("KELReferenceSettingPath").Split(';'))
    references.push_back(piece.Str());
  std::string administered = KELEnvironment::GetOrEmpty("KELAdminSettingPath").Str();
  if (auto configuration = Build(user, references, administered))
    return *configuration;
  KELSettingStore::Log("KELSettings: KELAdminSettingPath \"" + administered +
                       "\" is not one of the folders of KELReferenceSettingPath; the settings store runs in user mode");
  // Without an administered folder Build has no failing path, so the result is dereferenced
  // unchecked.
  return *Build(user, references, std::string());
}

/// The configured store, configuring it from the environment when nothing has; mutex held.
void EnsureConfigured(Store &store) {
  if (!store.configured)
    Apply(store, FromEnvironment());
}

} // namespace

HRESULT KELSettingStore::Configure(const std::string &userFolder, const std::vector<std::string> &referenceFolders,
                                   const std::string &administeredFolder) {
  // Built before the lock is taken, so a rejected administered folder leaves the configuration and
  // the open repositories as they were.
  auto configuration = Build(userFolder, referenceFolders, administeredFolder);
  if (!configuration)
    return E_INVALIDARG;
  Store &store = TheStore();
  std::lock_guard guard(store.mutex);
  Apply(store, std::move(*configuration));
  return S_OK;
}

HRESULT KELSettingStore::ConfigureFromEnvironment() {
  Store &store = TheStore();
  std::lock_guard guard(store.mutex);
  Apply(store, FromEnvironment());
  return S_OK;
}

// Returns a copy, which stays valid when another thread configures the store afterwards.
KELSettingStoreConfiguration KELSettingStore::GetConfiguration() {
  Store &store = TheStore();
  std::lock_guard guard(store.mutex);
  EnsureConfigured(store);
  return store.configuration;
}

std::string KELSettingStore::DefaultUserFolder() {
  const char *xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative path is passed over, since it would name a different folder for each working
  // directory.
  if (xdg && xdg[0] == '/')
    return std::string(xdg) + "/KELSettings";
  const char *home = std::getenv("HOME");
  if (home && home[0] == '/')
    return std::string(home) + "/.config/KELSettings";
  // The user id keeps users of one temporary folder apart, as in "/tmp/KELSettings-1000".
  return (std::filesystem::temp_directory_path() / ("KELSettings-" + std::to_string(::getuid()))).string();
}

void KELSettingStore::SetFileLayer(std::shared_ptr<KELSettingFileLayer> layer) {
  Store &store = TheStore();
  std::lock_guard guard(store.mutex);
  // A null layer is replaced here, so `files` is never null and Open can pass it on unchecked.
  store.files = layer ? std::move(layer) : std::make_shared<KELSettingFileLayer>();
}

std::shared_ptr<KELSettingFileLayer> KELSettingStore::GetFileLayer() {
  Store &store = TheStore();
  std::lock_guard guard(store.mutex);
  return store.files;
}

// The limit of 200 counts bytes, not characters. "Docs.Main" passes, while ".docs" and "a..b"
// fail, so a name cannot climb out of its folder. Bytes from 0x80 up pass the loop and are left to
// the UTF-8 check.
bool KELSettingStore::IsValidRepositoryName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '.' || name.find("..") != std::string_view::npos)
    return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':')
      return false;
  return KELIsValidUTF8(name);
}

namespace {
/// The repository object of kind `Repository` held by `slots` for `name`, made
/// on first use over the name's shared core; an added reference.
template <typename Repository, typename Make>
Repository *Open(std::map<std::string, KELSmartPtr<Repository>> &(*slotsOf)(Store &), std::string_view name,
                 Make make) {
  // An invalid name is refused before it can configure the store or leave an empty slot in a map.
  if (!KELSettingStore::IsValidRepositoryName(name))
    return nullptr;
  Store &store = TheStore();
  std::lock_guard guard(store.mutex);
  EnsureConfigured(store);
  std::string key = Key(name);
  // A missing key gets a null slot. If making the core or the repository throws, the slot stays
  // null and the next call tries again.
  auto &slot = slotsOf(store)[key];
  if (!slot) {
    auto &core = store.cores[key];
    // The core gets the spelling of whoever opens it first: after "Docs", opening "DOCS" reaches
    // the core named "Docs".
    if (!core)
      core = std::make_shared<KELSettingCore>(std::string(name), store.configuration, store.files);
    // Adopt takes over the new object's first reference, which becomes the store's own.
    slot = KELSmartPtr<Repository>::Adopt(make(core));
  }
  // The caller's reference is added while the mutex is held. Otherwise a Configure on another
  // thread could release the store's reference, and with it the object, before the caller had one.
  slot->AddRef();
  return slot.Get();
}

// Open takes these functions instead of a map, so that the map is reached only after the lock is
// taken.
std::map<std::string, KELSmartPtr<KELSettingRepository>> &OlderSlots(Store &store) { return store.older; }
std::map<std::string, KELSmartPtr<KELSysSettingRepository>> &NewerSlots(Store &store) { return store.newer; }
} // namespace

KELSettingRepository *KELSettingStore::OpenRepository(std::string_view name) {
  return Open(&OlderSlots, name,
              [](std::shared_ptr<KELSettingCore> core) { return new KELSettingRepository(std::move(core)); });
}

KELSysSettingRepository *KELSettingStore::OpenSysRepository(std::string_view name) {
  return Open(&NewerSlots, name,
              [](std::shared_ptr<KELSettingCore> core) { return new KELSysSettingRepository(std::move(core)); });
}

namespace {
// One slot for each thread, so it needs no lock, and a thread never sees the failure of another
// thread's save.
std::optional<KELSettingFailure> &LastSaveFailure() {
  thread_local std::optional<KELSettingFailure> failure;
  return failure;
}

/// Notices beyond this count drop the oldest: a caller that never takes them
/// costs a bounded memory.
constexpr std::size_t MaxFileNotices = 64;

// Has its own mutex, apart from the store's, so a notice can be added while the store's mutex is
// held.
struct FileNotices {
  std::mutex mutex;
  std::deque<KELSettingFailure> notices;
  std::function<void(const KELSettingFailure &)> sink;
};
FileNotices &Notices() {
  static FileNotices notices;
  return notices;
}
} // namespace

std::optional<KELSettingFailure> KELSettingStore::TakeLastSaveFailure() {
  return std::exchange(LastSaveFailure(), std::nullopt);
}

// Passing nothing clears an earlier failure.
void KELSettingStore::SetLastSaveFailure(std::optional<KELSettingFailure> failure) {
  LastSaveFailure() = std::move(failure);
}

std::vector<KELSettingFailure> KELSettingStore::TakeFileNotices() {
  FileNotices &store = Notices();
  std::lock_guard guard(store.mutex);
  std::vector<KELSettingFailure> taken(std::make_move_iterator(store.notices.begin()),
                                       std::make_move_iterator(store.notices.end()));
  store.notices.clear();
  return taken;
}

void KELSettingStore::AddFileNotice(KELSettingFailure notice) {
  FileNotices &store = Notices();
  std::unique_lock guard(store.mutex);
  // The sink is copied under the lock, so SetNoticeSink can replace it during the call. A replaced
  // sink may therefore still receive a notice already on its way.
  if (std::function<void(const KELSettingFailure &)> sink = store.sink) {
    // The sink may open settings itself: it runs without the lock.
    guard.unlock();
    sink(notice);
    return;
  }
  // With 64 notices kept, the 65th pushes out the first and the count stays at 64.
  if (store.notices.size() == MaxFileNotices)
    store.notices.pop_front();
  store.notices.push_back(std::move(notice));
}

void KELSettingStore::SetNoticeSink(std::function<void(const KELSettingFailure &)> sink) {
  FileNotices &store = Notices();
  std::lock_guard guard(store.mutex);
  // Notices kept before a sink is set are not passed to it; they wait for TakeFileNotices.
  store.sink = std::move(sink);
}

namespace {
struct LogSink {
  std::mutex mutex;
  std::function<void(const std::string &)> sink;
};
LogSink &TheLogSink() {
  static LogSink sink;
  return sink;
}
} // namespace

void KELSettingStore::SetLogSink(std::function<void(const std::string &)> sink) {
  LogSink &log = TheLogSink();
  std::lock_guard guard(log.mutex);
  log.sink = std::move(sink);
}

void KELSettingStore::Log(const std::string &line) {
  LogSink &log = TheLogSink();
  // Copied out and called after the lock is released, so a sink may itself call Log or SetLogSink.
  std::function<void(const std::string &)> sink;
  {
    std::lock_guard guard(log.mutex);
    sink = log.sink;
  }
  if (sink)
    sink(line);
  else
    std::fputs((line + '\n').c_str(), stderr);
}
