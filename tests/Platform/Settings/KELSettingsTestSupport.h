//===- KELSettingsTestSupport.h - Helpers of the settings store tests -*- C++ -*-===//
#pragma once

#include "KELSettingFile.h"
#include "KELSettingFileLayer.h"
#include "KELSettingRepository.h"
#include "KELSettingStore.h"
#include "KELSysSettingRepository.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelsettingstest {

/// A text entry of a layer file, locked or not.
inline KELSettingEntry TextEntry(const std::string &text, bool locked = false) {
  return KELSettingEntry{KELSettingValue::MakeText(text), locked};
}

/// Writes `layer` as the repository file `<folder>/<repository>.json`.
inline void WriteLayer(const std::filesystem::path &folder, const std::string &repository,
                       const KELSettingLayer &layer) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / (repository + ".json"), std::ios::binary) << KELSerializeSettingFile(layer);
}

/// The bytes of a file, or nothing when it cannot be read.
inline std::optional<std::string> FileBytes(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The text value of `setting` through the newer kind, or nothing.
inline std::optional<std::string> ReadText(KELSysSettingRepository *repository, const char *setting) {
  KELString text;
  if (!repository->ReadAttr(setting, &text))
    return std::nullopt;
  return text.Str();
}

/// The lock character of `setting`, or '?' when GetLock fails.
template <typename Repository> char LockOf(Repository *repository, const char *setting) {
  KELSettingInfo info;
  char lock = '?';
  if (FAILED(repository->GetInfo(setting, &info, 0)) || FAILED(info.GetLock(lock)))
    return '?';
  return lock;
}

/// Files of `folder` whose name starts with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path &folder,
                                                            const std::string &prefix) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto &entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().filename().string().starts_with(prefix))
      found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

/// Holds one repository reference for a test.
template <typename Repository> struct Held {
  Repository *object = nullptr;
  explicit Held(Repository *repository) : object(repository) {}
  ~Held() {
    if (object)
      object->Release();
  }
  Held(const Held &) = delete;
  Held &operator=(const Held &) = delete;
  Repository *operator->() const { return object; }
  Repository *get() const { return object; }
};

inline Held<KELSysSettingRepository> OpenSys(const std::string &name) {
  return Held<KELSysSettingRepository>(KELSysSettingRepository::GetRepository(name, 0));
}
inline Held<KELSettingRepository> OpenOlder(const std::string &name) {
  return Held<KELSettingRepository>(KELSettingRepository::GetRepository(name, 0, 1, nullptr));
}

/// The calls of the file layer a test can make fail.
enum class FaultCall { Write, Flush, SyncFolder, Rename };

inline const char *FaultCallName(FaultCall call) {
  switch (call) {
  case FaultCall::Write:
    return "write";
  case FaultCall::Flush:
    return "flush";
  case FaultCall::SyncFolder:
    return "sync";
  case FaultCall::Rename:
    return "rename";
  }
  return "?";
}

/// A file layer that fails the k-th call of one kind with a chosen errno, once
/// (transient) or from then on (persistent); that can answer every change of
/// a folder with an error (a read-only folder); and that can write short.
class FaultFileLayer : public KELSettingFileLayer {
public:
  void Arm(FaultCall call, int k, bool persistent, int error) {
    _armed = true;
    _call = call;
    _k = k;
    _persistent = persistent;
    _error = error;
    _counts.clear();
    _fired = false;
  }
  void Disarm() { _armed = false; }
  bool Fired() const { return _fired; }
  /// 0: off; else every call that changes the folder fails with this errno.
  int readOnlyError = 0;
  /// 0: off; else each write writes at most this many bytes.
  std::size_t shortWrite = 0;

  int Open(const char *path, int flags, mode_t mode) override {
    if (readOnlyError && (flags & (O_CREAT | O_WRONLY | O_RDWR)))
      return Refuse(readOnlyError);
    return KELSettingFileLayer::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void *data, std::size_t size) override {
    if (Hit(FaultCall::Write))
      return -1;
    return KELSettingFileLayer::Write(fd, data, shortWrite ? std::min(size, shortWrite) : size);
  }
  int Flush(int fd) override { return Hit(FaultCall::Flush) ? -1 : KELSettingFileLayer::Flush(fd); }
  int SyncFolder(const char *path) override {
    return Hit(FaultCall::SyncFolder) ? -1 : KELSettingFileLayer::SyncFolder(path);
  }
  int Rename(const char *from, const char *to) override {
    if (readOnlyError)
      return Refuse(readOnlyError);
    return Hit(FaultCall::Rename) ? -1 : KELSettingFileLayer::Rename(from, to);
  }
  int RenameNoReplace(const char *from, const char *to) override {
    return readOnlyError ? Refuse(readOnlyError) : KELSettingFileLayer::RenameNoReplace(from, to);
  }
  int Unlink(const char *path) override {
    return readOnlyError ? Refuse(readOnlyError) : KELSettingFileLayer::Unlink(path);
  }
  int MakeFolder(const char *path, mode_t mode) override {
    return readOnlyError ? Refuse(readOnlyError) : KELSettingFileLayer::MakeFolder(path, mode);
  }

private:
  static int Refuse(int error) {
    errno = error;
    return -1;
  }
  bool Hit(FaultCall call) {
    if (!_armed || call != _call)
      return false;
    int count = ++_counts[call];
    if (count == _k || (_persistent && count > _k)) {
      _fired = true;
      errno = _error;
      return true;
    }
    return false;
  }

  bool _armed = false;
  FaultCall _call = FaultCall::Write;
  int _k = 0;
  bool _persistent = false;
  int _error = 0;
  bool _fired = false;
  std::map<FaultCall, int> _counts;
};

/// A fixture with a fresh user folder and three reference folders, the store
/// configured in user mode on them, the POSIX file layer restored at the end.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(KELSettingStore::Configure(User().string(), {}), S_OK); }
  void TearDown() override {
    KELSettingStore::SetFileLayer(nullptr);
    KELSettingStore::Configure(User().string(), {});
  }
  std::filesystem::path User() const { return _root.Path() / "user"; }
  std::filesystem::path Reference(int level) const { return _root.Path() / ("ref" + std::to_string(level)); }
  std::vector<std::string> References(int count) const {
    std::vector<std::string> folders;
    for (int level = 1; level <= count; ++level)
      folders.push_back(Reference(level).string());
    return folders;
  }
  const KELTempDir &Root() const { return _root; }

private:
  KELTempDir _root;
};

} // namespace kelsettingstest
