//===- KELRegularFile.cpp - Whole regular files, read bounded -------------===//
#include "KELRegularFile.h"

#include "KELFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
class Descriptor {
public:
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() {
    if (_fd >= 0)
      ::close(_fd);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int Get() const { return _fd; }

private:
  int _fd;
};

HRESULT Refuse(const std::string &why, std::string &text, KELString &cause) {
  text.clear();
  cause = KELString(why);
  return E_FAIL;
}

// O_NONBLOCK: opening a FIFO for reading waits for a writer otherwise.
int OpenForReading(const char *path) { return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }

// Something other than a folder stands at `path`.
bool StandsThere(const std::string &path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// Reads the open file `file`, of status `status`, into `text`, held to
// `maxSize`. The buffer holds one byte more than the size the file had when
// opened, so that a file that does not change is read to its end in one call.
HRESULT ReadOpened(int file, const struct stat &status, std::string &text, KELString &cause, std::size_t maxSize) {
  if (S_ISDIR(status.st_mode))
    return Refuse(std::strerror(EISDIR), text, cause);
  if (!S_ISREG(status.st_mode))
    return Refuse("it is not a regular file (a FIFO, device or socket is never read)", text, cause);
  auto tooLarge = [&] { return Refuse("the file is larger than " + std::to_string(maxSize) + " bytes", text, cause); };
  const auto expected = static_cast<std::size_t>(status.st_size);
  if (expected > maxSize)
    return tooLarge();
  constexpr std::size_t kGrowth = 64 * 1024;
  // The buffer never grows past one byte more than the limit, which tells a file over it.
  const std::size_t most = maxSize == std::numeric_limits<std::size_t>::max() ? maxSize : maxSize + 1;
  std::size_t length = 0;
  text.resize(expected + 1);
  for (;;) {
    if (length == text.size())
      text.resize(std::min(std::max(text.size() * 2, kGrowth), most));
    std::size_t asked = text.size() - length;
    ssize_t count = ::read(file, text.data() + length, asked);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return Refuse(std::strerror(errno), text, cause);
    length += static_cast<std::size_t>(count);
    // A file that grows while it is read is still held to the limit.
    if (length > maxSize)
      return tooLarge();
    if (count == 0 || (static_cast<std::size_t>(count) < asked && length >= expected))
      break;
  }
  text.resize(length);
  return S_OK;
}
} // namespace

HRESULT KELRegularFile::Read(const KELString &path, std::string &text, KELString &cause, std::size_t maxSize) {
  text.clear();
  KELString normal = KELFileSystem::NormalisePath(path);
  if (normal.IsEmpty())
    return Refuse("no file name was given", text, cause);
  Descriptor file(OpenForReading(normal.ConvertToChar()));
  if (file.Get() < 0)
    return Refuse(std::strerror(errno), text, cause);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0)
    return Refuse(std::strerror(errno), text, cause);
  return ReadOpened(file.Get(), status, text, cause, maxSize);
}

HRESULT KELRegularFile::ReadIfPresent(const std::string &path, std::string &text, KELString &cause,
                                      std::size_t maxSize) {
  text.clear();
  cause = KELString();
  if (path.empty())
    return S_FALSE;
  Descriptor file(OpenForReading(path.c_str()));
  if (file.Get() < 0) {
    // Only what a status query would also find is reported; anything else is
    // absent, as when a folder on the way cannot be searched.
    int error = errno;
    if (error == ENOENT || !StandsThere(path))
      return S_FALSE;
    return Refuse(std::strerror(error), text, cause);
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0)
    return Refuse(std::strerror(errno), text, cause);
  if (S_ISDIR(status.st_mode))
    return S_FALSE;
  return ReadOpened(file.Get(), status, text, cause, maxSize);
}
