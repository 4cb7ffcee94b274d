//===- KELSettingCore.cpp - One repository of the settings store ----------===//
#include "KELSettingCore.h"

#include "KELSettingFile.h"
#include "KELSettingFileLayer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
/// Bytes handed to one write call.
constexpr std::size_t WriteChunk = 64 * 1024;

/// Hands the English line to the store's log, and gives it.
std::string Report(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Report(const char *format, ...) {
  std::string line = "KELSettings: ";
  va_list args;
  va_start(args, format);
  char buffer[4096];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  line += buffer;
  KELSettingStore::Log(line);
  return line;
}

/// The error of a file that is there but is neither a regular file nor a
/// folder (a FIFO, a device, a socket): never read, since reading one can block.
constexpr int NotARegularFile = KELSettingFailure::NotARegularFile;

std::string ErrorText(int error) { return KELSettingFailure::SystemText(error); }

/// Tells the layers above of a file found unreadable or damaged, beside the
/// line of the log.
void Notice(KELSettingFailure::What what, const std::string &repository, const std::string &path, int error,
            std::string kept, std::string line) {
  KELSettingFailure notice = KELSettingFailure::Of(what, repository, path, path, error);
  notice.kept = std::move(kept);
  notice.logLine = std::move(line);
  KELSettingStore::AddFileNotice(std::move(notice));
}

HRESULT StatusOf(int error) { return error == EACCES || error == EPERM || error == EROFS ? E_ACCESSDENIED : E_FAIL; }

std::string Lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

/// The repository's file name in `folder`: "<name>.json" when it exists or
/// when no file of the folder matches it ignoring case, else that file's name.
std::string FindFileName(const std::string &folder, const std::string &name) {
  std::string exact = name + ".json";
  struct stat info;
  if (folder.empty() || ::stat((folder + "/" + exact).c_str(), &info) == 0)
    return exact;
  std::string wanted = Lowered(exact);
  std::vector<std::string> matches;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (Lowered(entry) == wanted)
      matches.push_back(entry);
  }
  if (matches.empty())
    return exact;
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

enum class ReadOutcome { Read, Missing, Failed };

/// Reads the whole file (at most one byte more than the parser accepts).
ReadOutcome ReadWholeFile(KELSettingFileLayer &files, const std::string &path, std::string &bytes, int &error) {
  // Opened without waiting, so that a FIFO named as a settings file cannot
  // hold the open, and read only when it proves a regular file.
  // Without touching its access time, when the file is the caller's: a
  // save reads the file it wrote last, and a changed access time would be
  // one more inode to write to disk at the next sync.
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  int fd = files.Open(path.c_str(), flags | O_NOATIME, 0);
  if (fd < 0 && errno == EPERM)
    fd = files.Open(path.c_str(), flags, 0);
  if (fd < 0) {
    error = errno;
    bytes.clear();
    return error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : NotARegularFile;
    files.Close(fd);
    bytes.clear();
    return ReadOutcome::Failed;
  }
  // Straight into the text, sized by the file: the one byte more asked for
  // finds the end at once, or shows that the file grew meanwhile. Only room
  // the text did not have yet is filled before being read over.
  bytes.resize(std::min(static_cast<std::size_t>(info.st_size), KELSettingFileMaxSize) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used > KELSettingFileMaxSize)
        break;
      bytes.resize(std::min(2 * used, KELSettingFileMaxSize + 1));
    }
    ssize_t count = files.Read(fd, bytes.data() + used, bytes.size() - used);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0) {
      error = errno;
      files.Close(fd);
      bytes.clear();
      return ReadOutcome::Failed;
    }
    if (count == 0)
      break;
    used += static_cast<std::size_t>(count);
  }
  bytes.resize(used);
  files.Close(fd);
  return ReadOutcome::Read;
}

/// Creates `folder` and its missing parents with `mode`.
bool EnsureFolder(KELSettingFileLayer &files, const std::string &folder, mode_t mode, int &error) {
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode))
      return true;
    error = ENOTDIR;
    return false;
  }
  std::string parent = std::filesystem::path(folder).parent_path().string();
  if (!parent.empty() && parent != folder && !EnsureFolder(files, parent, mode, error))
    return false;
  if (files.MakeFolder(folder.c_str(), mode) != 0 && errno != EEXIST) {
    error = errno;
    return false;
  }
  return true;
}

/// The exclusive advisory lock of one repository file, held while it lives.
class FileLock {
public:
  explicit FileLock(KELSettingFileLayer &files) : _files(files) {}
  ~FileLock() {
    if (_fd >= 0) {
      _files.Unlock(_fd);
      _files.Close(_fd);
    }
  }
  /// May be asked again after a failure.
  bool Acquire(const std::string &path, mode_t mode, int &error) {
    _fd = _files.Open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
    if (_fd >= 0 && _files.LockExclusive(_fd) == 0)
      return true;
    error = errno;
    if (_fd >= 0)
      _files.Close(std::exchange(_fd, -1));
    return false;
  }

private:
  KELSettingFileLayer &_files;
  int _fd = -1;
};

/// Moves a file that does not parse to "<path>.corrupt-<UTC time>-<n>", the
/// first n whose name is free: an earlier kept file is never replaced.
bool MoveAside(KELSettingFileLayer &files, const std::string &path, std::string &kept, int &error) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  for (int n = 1; n <= 100000; ++n) {
    kept = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (files.RenameNoReplace(path.c_str(), kept.c_str()) == 0)
      return true;
    if (errno != EEXIST) {
      error = errno;
      return false;
    }
  }
  error = EEXIST;
  return false;
}

enum class LockedRead {
  Read,      // the layer holds the file's settings (none when it is missing)
  Unchanged, // the file holds the known bytes; the layer is left empty
  Failed,
};

/// Reads the writable layer's file for a merge, the file lock held. A file
/// that does not parse is reported and moved aside, and reads as empty.
/// Failed (reported, `failed` set) when the file cannot be read or moved
/// aside: it must then not be replaced.
LockedRead ReadLocked(KELSettingFileLayer &files, const std::string &repository, const std::string &path,
                      KELSettingLayer &layer, std::string &bytes, int &error, KELSettingFailure::What &failed,
                      const std::string *knownBytes = nullptr) {
  layer.clear();
  switch (ReadWholeFile(files, path, bytes, error)) {
  case ReadOutcome::Missing:
    return LockedRead::Read;
  case ReadOutcome::Failed:
    Report("cannot read the settings file %s of repository \"%s\": %s", path.c_str(), repository.c_str(),
           ErrorText(error).c_str());
    failed = KELSettingFailure::What::ReadForMerge;
    return LockedRead::Failed;
  case ReadOutcome::Read:
    break;
  }
  if (knownBytes && !bytes.empty() && bytes == *knownBytes)
    return LockedRead::Unchanged;
  std::string why;
  if (auto parsed = KELParseSettingFile(bytes, &why)) {
    layer = std::move(*parsed);
    return LockedRead::Read;
  }
  bytes.clear();
  std::string kept;
  if (!MoveAside(files, path, kept, error)) {
    Report("the settings file %s does not parse (%s), and cannot be moved aside: %s", path.c_str(), why.c_str(),
           ErrorText(error).c_str());
    failed = KELSettingFailure::What::MoveAside;
    return LockedRead::Failed;
  }
  std::string line =
      Report("the settings file %s does not parse (%s); it is kept as %s and repository \"%s\" starts empty",
             path.c_str(), why.c_str(), kept.c_str(), repository.c_str());
  Notice(KELSettingFailure::What::Damaged, repository, path, 0, kept, std::move(line));
  return LockedRead::Read;
}

/// A step of a save that failed: what, on which file or folder, and the
/// English words of the log.
struct FailedStep {
  KELSettingFailure::What what = KELSettingFailure::What::WriteTemporary;
  std::string subject;
  std::string english;
};

/// Writes `bytes` into "<path>.tmp", syncs it, renames it over `path` and syncs
/// the folder. On failure gives the failed step, the temporary file removed.
bool ReplaceFile(KELSettingFileLayer &files, const std::string &folder, const std::string &path,
                 std::string_view bytes, mode_t mode, FailedStep &step, int &error) {
  using What = KELSettingFailure::What;
  std::string temporary = path + ".tmp";
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = files.Open(temporary.c_str(), flags, mode);
  if (fd < 0 && errno == EEXIST) {
    // The file lock is held: a temporary file left here is a dead writer's.
    files.Unlink(temporary.c_str());
    fd = files.Open(temporary.c_str(), flags, mode);
  }
  if (fd < 0) {
    error = errno;
    step = {What::CreateTemporary, temporary, "cannot create " + temporary};
    return false;
  }
  auto fail = [&](What what, std::string english, bool close) {
    error = errno;
    step = {what, temporary, std::move(english)};
    if (close)
      files.Close(fd);
    files.Unlink(temporary.c_str());
    return false;
  };
  const char *data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t count = files.Write(fd, data, std::min(left, WriteChunk));
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0) {
      if (count == 0)
        errno = EIO;
      return fail(What::WriteTemporary, "cannot write " + temporary, true);
    }
    data += count;
    left -= static_cast<std::size_t>(count);
  }
  if (files.Flush(fd) != 0)
    return fail(What::FlushTemporary, "cannot flush " + temporary + " to disk", true);
  if (files.Close(fd) != 0)
    return fail(What::CloseTemporary, "cannot close " + temporary, false);
  if (files.Rename(temporary.c_str(), path.c_str()) != 0)
    return fail(What::Rename, "cannot rename " + temporary + " over it", false);
  if (files.SyncFolder(folder.c_str()) != 0) {
    // The new file is in place; only its durability is in doubt. The save
    // fails so that the caller keeps its values and saves again.
    error = errno;
    step = {What::SyncFolder, folder,
            "the new file is in place but the folder " + folder + " cannot be synced to disk"};
    return false;
  }
  return true;
}
} // namespace

bool KELSettingCore::IsValidSettingName(std::string_view setting) {
  return !setting.empty() && setting.size() <= 4096 && KELIsValidUTF8(setting);
}

namespace {
/// Reads a layer's file when a repository opens: true with its bytes when it
/// exists and reads; a file that cannot be read is reported and taken as empty.
bool ReadAtOpening(KELSettingFileLayer &files, const std::string &repository, const std::string &path,
                   const std::string &whose, std::string &bytes) {
  int error = 0;
  switch (ReadWholeFile(files, path, bytes, error)) {
  case ReadOutcome::Read:
    return true;
  case ReadOutcome::Failed:
    Notice(KELSettingFailure::What::Unreadable, repository, path, error, std::string(),
           Report("cannot read the settings file %s of %s: %s; it is taken as empty", path.c_str(), whose.c_str(),
                  ErrorText(error).c_str()));
    break;
  case ReadOutcome::Missing:
    break;
  }
  return false;
}
} // namespace

KELSettingCore::KELSettingCore(std::string name, KELSettingStoreConfiguration configuration,
                               const std::shared_ptr<KELSettingFileLayer> &files)
    : _name(std::move(name)), _configuration(std::move(configuration)) {
  _administrator = _configuration.IsAdministrator();
  const auto &references = _configuration.referenceFolders;
  std::size_t writable =
      _administrator ? static_cast<std::size_t>(_configuration.administeredLevel) : references.size();
  std::string bytes;
  for (std::size_t level = 0; level < writable; ++level) {
    KELSettingLayer layer;
    std::string path = references[level] + "/" + FindFileName(references[level], _name);
    std::string whose = "administration level " + std::to_string(level + 1), why;
    if (ReadAtOpening(*files, _name, path, whose, bytes)) {
      if (auto parsed = KELParseSettingFile(bytes, &why))
        layer = std::move(*parsed);
      else
        Notice(KELSettingFailure::What::DamagedLevel, _name, path, 0, std::string(),
               Report("the settings file %s of %s does not parse (%s); the level is ignored for repository \"%s\"",
                      path.c_str(), whose.c_str(), why.c_str(), _name.c_str()));
    }
    _above.push_back(std::move(layer));
  }
  _folder = _administrator ? references[writable] : _configuration.userFolder;
  _fileName = FindFileName(_folder, _name);

  std::string path = _folder + "/" + _fileName;
  if (ReadAtOpening(*files, _name, path, "repository \"" + _name + "\"", bytes)) {
    if (auto parsed = KELParseSettingFile(bytes)) {
      _working = std::move(*parsed);
      _baseBytes = std::move(bytes);
    } else {
      // Keep the bad file aside under the lock, reading it again there: another
      // process may have replaced it meanwhile.
      FileLock lock(*files);
      int error = 0;
      lock.Acquire(path + ".lock", _administrator ? 0644 : 0600, error);
      KELSettingFailure::What failed;
      if (ReadLocked(*files, _name, path, _working, bytes, error, failed) != LockedRead::Failed)
        _baseBytes = std::move(bytes);
    }
  }
}

KELSettingCore::Resolution KELSettingCore::Resolve(std::string_view setting) const {
  for (std::size_t level = 0; level < _above.size(); ++level) {
    auto found = _above[level].find(setting);
    if (found != _above[level].end() && found->second.locked)
      return {Source::LockedAbove, static_cast<int>(level), &found->second};
  }
  if (auto found = _working.find(setting); found != _working.end() && found->second.value)
    return {Source::Writable, -1, &found->second};
  for (std::size_t level = _above.size(); level-- > 0;) {
    auto found = _above[level].find(setting);
    if (found != _above[level].end() && found->second.value)
      return {Source::Reference, static_cast<int>(level), &found->second};
  }
  return {};
}

std::optional<KELSettingValue> KELSettingCore::Value(std::string_view setting) {
  std::lock_guard guard(_mutex);
  Resolution resolution = Resolve(setting);
  if (!resolution.entry || !resolution.entry->value)
    return std::nullopt;
  return resolution.entry->value;
}

HRESULT KELSettingCore::Write(std::string_view setting, KELSettingValue value) {
  std::lock_guard guard(_mutex);
  if (Resolve(setting).source == Source::LockedAbove)
    return E_ACCESSDENIED;
  Touch(setting);
  auto found = _working.find(setting);
  if (found == _working.end())
    found = _working.emplace(std::string(setting), KELSettingEntry()).first;
  found->second.value = std::move(value);
  return S_OK;
}

char KELSettingCore::LockCharacter(std::string_view setting) {
  std::lock_guard guard(_mutex);
  bool lockedAbove = Resolve(setting).source == Source::LockedAbove;
  if (!_administrator)
    return lockedAbove ? 'r' : 'v';
  if (lockedAbove)
    return 'R';
  auto found = _working.find(setting);
  return found != _working.end() && found->second.locked ? 'O' : 'V';
}

HRESULT KELSettingCore::Lock(std::string_view setting) {
  std::lock_guard guard(_mutex);
  Resolution resolution = Resolve(setting);
  if (!_administrator || resolution.source == Source::LockedAbove)
    return E_ACCESSDENIED;
  std::optional<KELSettingValue> shown;
  if (resolution.entry)
    shown = resolution.entry->value;
  Touch(setting);
  auto found = _working.find(setting);
  if (found == _working.end())
    found = _working.emplace(std::string(setting), KELSettingEntry()).first;
  if (!found->second.value)
    found->second.value = std::move(shown);
  found->second.locked = true;
  return S_OK;
}

HRESULT KELSettingCore::Unlock(std::string_view setting) {
  std::lock_guard guard(_mutex);
  if (!_administrator || Resolve(setting).source == Source::LockedAbove)
    return E_ACCESSDENIED;
  if (auto found = _working.find(setting); found != _working.end()) {
    Touch(setting);
    found->second.locked = false;
    if (!found->second.value)
      _working.erase(found);
  }
  return S_OK;
}

std::string KELSettingCore::LevelText(int level) const {
  return "level " + std::to_string(level + 1) + ": " + _configuration.referenceFolders[static_cast<std::size_t>(level)];
}

std::string KELSettingCore::Origin(std::string_view setting) {
  std::lock_guard guard(_mutex);
  Resolution resolution = Resolve(setting);
  switch (resolution.source) {
  case Source::LockedAbove:
    return "Locked by administration " + LevelText(resolution.level);
  case Source::Writable:
    if (_administrator)
      return "Administered " + LevelText(_configuration.administeredLevel) +
             (resolution.entry->locked ? " (locked)" : "");
    return "User settings: " + _folder;
  case Source::Reference:
    return "Administration " + LevelText(resolution.level);
  case Source::None:
    break;
  }
  return "No value: default";
}

HRESULT KELSettingCore::Reset(const char *const *names, int count) {
  std::lock_guard guard(_mutex);
  if (!names) {
    for (const auto &[setting, entry] : _working)
      Touch(setting);
    _working.clear();
    return S_OK;
  }
  for (int i = 0; i < count; ++i)
    if (names[i])
      if (auto found = _working.find(std::string_view(names[i])); found != _working.end()) {
        Touch(found->first);
        _working.erase(found);
      }
  return S_OK;
}

HRESULT KELSettingCore::Commit() {
  std::lock_guard guard(_mutex);
  _committed = _working;
  return S_OK;
}

HRESULT KELSettingCore::Rollback() {
  std::lock_guard guard(_mutex);
  if (_committed) {
    // Every setting the commit point holds apart from the file was touched
    // before it: _original still knows what the file held.
    _working = *_committed;
    return S_OK;
  }
  for (auto &[setting, entry] : _original)
    if (entry)
      _working.insert_or_assign(setting, *entry);
    else if (auto found = _working.find(setting); found != _working.end())
      _working.erase(found);
  _original.clear();
  return S_OK;
}

void KELSettingCore::Touch(std::string_view setting) {
  if (_original.find(setting) != _original.end())
    return;
  auto found = _working.find(setting);
  _original.emplace(std::string(setting),
                    found == _working.end() ? std::nullopt : std::optional<KELSettingEntry>(found->second));
}

HRESULT KELSettingCore::Save() {
  using What = KELSettingFailure::What;
  std::lock_guard guard(_mutex);
  KELSettingStore::SetLastSaveFailure(std::nullopt);
  // What this process changed since the file was last read or written: each
  // touched setting whose entry differs from the file's, with its new entry,
  // or none when removed.
  std::vector<std::pair<const std::string *, const KELSettingEntry *>> changes;
  for (const auto &[setting, original] : _original) {
    auto found = _working.find(setting);
    if (found != _working.end() && !(original && *original == found->second))
      changes.emplace_back(&setting, &found->second);
    else if (found == _working.end() && original)
      changes.emplace_back(&setting, nullptr);
  }
  if (changes.empty()) {
    _original.clear();
    _committed.reset();
    return S_OK;
  }
  auto files = KELSettingStore::GetFileLayer();
  std::string path = _folder + "/" + _fileName;
  mode_t fileMode = _administrator ? 0644 : 0600;
  auto fail = [&](What what, const std::string &subject, const std::string &step, int error) {
    KELSettingFailure failure = KELSettingFailure::Of(what, _name, path, subject, error);
    failure.logLine = Report("cannot save repository \"%s\" to %s: %s: %s", _name.c_str(), path.c_str(), step.c_str(),
                             failure.systemText.c_str());
    KELSettingStore::SetLastSaveFailure(std::move(failure));
    return StatusOf(error);
  };
  int error = 0;
  FileLock lock(*files);
  if (!lock.Acquire(path + ".lock", fileMode, error)) {
    // The folder is looked at only when the lock cannot be had: missing, it
    // is made, and the lock asked again.
    if (!EnsureFolder(*files, _folder, _administrator ? 0755 : 0700, error))
      return fail(What::CreateFolder, _folder, "cannot create the folder " + _folder, error);
    if (!lock.Acquire(path + ".lock", fileMode, error))
      return fail(What::Lock, path + ".lock", "cannot lock " + path + ".lock", error);
  }

  // When the file still holds the bytes last read or written here, this
  // process's changes applied to it give the working values: they are
  // written as they stand, with no merged copy.
  KELSettingLayer merged;
  What failed = What::ReadForMerge;
  LockedRead read = ReadLocked(*files, _name, path, merged, _diskBytes, error, failed, &_baseBytes);
  if (read == LockedRead::Failed)
    return fail(failed, path, "the file on disk cannot be merged", error);
  const bool unchanged = read == LockedRead::Unchanged;
  if (!unchanged)
    for (const auto &[setting, entry] : changes) {
      if (entry)
        merged.insert_or_assign(*setting, *entry);
      else if (auto found = merged.find(*setting); found != merged.end())
        merged.erase(found);
    }
  if (!KELSerializeSettingFile(unchanged ? _working : merged, _spareBytes))
    return fail(What::FormatText, path, "the settings cannot be written as text", ENOMEM);
  FailedStep step;
  if (!ReplaceFile(*files, _folder, path, _spareBytes, fileMode, step, error))
    return fail(step.what, step.subject, step.english, error);
  if (!unchanged)
    _working = std::move(merged);
  _original.clear();
  _baseBytes.swap(_spareBytes);
  _committed.reset();
  return S_OK;
}
