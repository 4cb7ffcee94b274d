//===- KELSettingFileLayer.cpp - The file calls of the settings store -----===//
#include "KELSettingFileLayer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Hands the store's file work to the POSIX calls and keeps no state, so a descriptor from Open
// belongs to the caller until Close. A short or interrupted Read or Write comes back as it is;
// only LockExclusive tries again. RenameNoReplace and SyncFolder combine several calls into one
// answer.
int KELSettingFileLayer::Open(const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t KELSettingFileLayer::Read(int fd, void *buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t KELSettingFileLayer::Write(int fd, const void *data, std::size_t size) { return ::write(fd, data, size); }
int KELSettingFileLayer::Flush(int fd) { return ::fsync(fd); }
int KELSettingFileLayer::Close(int fd) { return ::close(fd); }
int KELSettingFileLayer::Rename(const char *from, const char *to) { return ::rename(from, to); }

int KELSettingFileLayer::RenameNoReplace(const char *from, const char *to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
    return 0;
  // Only these two errors lead to the fallback; any other, such as EEXIST for a taken name, is
  // already the answer.
  if (errno != EINVAL && errno != ENOSYS)
    return -1;
  // A file system without RENAME_NOREPLACE: a hard link fails on an existing name.
  if (::link(from, to) != 0)
    return -1;
  return ::unlink(from);
}

int KELSettingFileLayer::Unlink(const char *path) { return ::unlink(path); }
int KELSettingFileLayer::MakeFolder(const char *path, mode_t mode) { return ::mkdir(path, mode); }

int KELSettingFileLayer::SyncFolder(const char *path) {
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  int result = ::fsync(fd);
  // close may change errno, so the value fsync left is put back for the caller.
  int saved = errno;
  ::close(fd);
  errno = saved;
  return result;
}

int KELSettingFileLayer::LockExclusive(int fd) {
  int result;
  // A signal can end the wait with EINTR before the lock is held.
  do
    result = ::flock(fd, LOCK_EX);
  while (result != 0 && errno == EINTR);
  return result;
}

int KELSettingFileLayer::Unlock(int fd) { return ::flock(fd, LOCK_UN); }
