//===- KELSettingFileLayer.h - The file calls of the settings store -*- C++ -*-===//
#pragma once

#include <cstddef>
#include <sys/types.h>

/// Every call the settings store makes on files and folders goes through one
/// object of this class. Each function does what the POSIX call of the same
/// purpose does and answers like it: -1 (or a negative count) with errno set on
/// failure. The class itself is the POSIX implementation; a test derives from
/// it and overrides the calls it wants to fail (see tests/Platform/Settings).
class KELSettingFileLayer {
public:
  virtual ~KELSettingFileLayer() = default;

  /// open(2). The store always adds O_CLOEXEC.
  virtual int Open(const char *path, int flags, mode_t mode);
  /// read(2).
  virtual ssize_t Read(int fd, void *buffer, std::size_t size);
  /// write(2); may write fewer bytes than asked.
  virtual ssize_t Write(int fd, const void *data, std::size_t size);
  /// fsync(2): the file's data on disk.
  virtual int Flush(int fd);
  /// close(2).
  virtual int Close(int fd);
  /// rename(2): atomically replaces `to`.
  virtual int Rename(const char *from, const char *to);
  /// rename that never replaces: fails with EEXIST when `to` exists.
  virtual int RenameNoReplace(const char *from, const char *to);
  /// unlink(2).
  virtual int Unlink(const char *path);
  /// mkdir(2) of one folder.
  virtual int MakeFolder(const char *path, mode_t mode);
  /// Opens the folder and fsyncs it, so that a rename in it is on disk.
  virtual int SyncFolder(const char *path);
  /// flock(LOCK_EX), waiting; and flock(LOCK_UN).
  virtual int LockExclusive(int fd);
  virtual int Unlock(int fd);
};
