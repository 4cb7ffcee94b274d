//===- KELRegularFile.cpp - Whole regular files, read bounded -------------===//
#include "KELRegularFile.h"

#include "KELFileSystem.h"

#include <cerrno>
#include <cstring>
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
} // namespace

HRESULT KELRegularFile::Read(const KELString &path, std::string &text, KELString &cause, std::size_t maxSize) {
  text.clear();
  KELString normal = KELFileSystem::NormalisePath(path);
  if (normal.IsEmpty())
    return Refuse("no file name was given", text, cause);
  // O_NONBLOCK: opening a FIFO for reading waits for a writer otherwise.
  Descriptor file(::open(normal.ConvertToChar(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0)
    return Refuse(std::strerror(errno), text, cause);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0)
    return Refuse(std::strerror(errno), text, cause);
  if (S_ISDIR(status.st_mode))
    return Refuse(std::strerror(EISDIR), text, cause);
  if (!S_ISREG(status.st_mode))
    return Refuse("it is not a regular file (a FIFO, device or socket is never read)", text, cause);
  const std::string tooLarge = "the file is larger than " + std::to_string(maxSize) + " bytes";
  if (static_cast<std::size_t>(status.st_size) > maxSize)
    return Refuse(tooLarge, text, cause);
  text.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return Refuse(std::strerror(errno), text, cause);
    if (count == 0)
      return S_OK;
    // A file that grows while it is read is still held to the limit.
    if (text.size() + static_cast<std::size_t>(count) > maxSize)
      return Refuse(tooLarge, text, cause);
    text.append(buffer, static_cast<std::size_t>(count));
  }
}
