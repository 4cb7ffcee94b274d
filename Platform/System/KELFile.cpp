//===- KELFile.cpp - Files opened by handle -------------------------------===//
#include "KELFile.h"

#include "KELFileSystem.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {
/// The open files of the process by handle.
class OpenFiles {
public:
  static OpenFiles &Get() {
    static OpenFiles files;
    return files;
  }

  // Handles count up from 1. After the largest unsigned value `_next` wraps to 0 and is moved on
  // to 1, which keeps 0 free to mean "no file".
  unsigned int Add(std::FILE *file) {
    std::lock_guard lock(_mutex);
    unsigned int handle = _next++;
    if (_next == 0)
      _next = 1;
    _files[handle] = file;
    return handle;
  }

  // The lock covers the lookup, not the use of the stream afterwards, so a caller must not close a
  // handle while another thread is still working with it.
  std::FILE *Find(unsigned int handle) {
    std::lock_guard lock(_mutex);
    auto found = _files.find(handle);
    return found == _files.end() ? nullptr : found->second;
  }

  // Lookup and erase happen under one lock, so of two threads closing the same handle only one
  // gets the stream and the other gets null.
  std::FILE *Remove(unsigned int handle) {
    std::lock_guard lock(_mutex);
    auto found = _files.find(handle);
    if (found == _files.end())
      return nullptr;
    std::FILE *file = found->second;
    _files.erase(found);
    return file;
  }

private:
  std::mutex _mutex;
  std::unordered_map<unsigned int, std::FILE *> _files;
  unsigned int _next = 1;
};

/// One accepted spelling of a mode: its fopen mode and its open(2) flags.
struct FileMode {
  // `flags` does the creating and truncating in open; `binary` goes to fdopen, which does neither.
  // The access modes of both must agree or fdopen can refuse the descriptor.
  const char *binary;
  int flags;
};

/// The mode for one of the accepted spellings, or nullptr.
const FileMode *FileModeOf(const char *mode) {
  struct Row {
    std::array<const char *, 3> spellings;
    FileMode mode;
  };
  // The table is static because the caller receives a pointer into it. The first three rows repeat
  // a spelling just to fill the third slot.
  static constexpr std::array<Row, 6> modes{{
      {{"r", "rb", "rb"}, {"rb", O_RDONLY}},
      {{"w", "wb", "wb"}, {"wb", O_WRONLY | O_CREAT | O_TRUNC}},
      {{"a", "ab", "ab"}, {"ab", O_WRONLY | O_CREAT | O_APPEND}},
      {{"r+", "r+b", "rb+"}, {"r+b", O_RDWR}},
      {{"w+", "w+b", "wb+"}, {"w+b", O_RDWR | O_CREAT | O_TRUNC}},
      {{"a+", "a+b", "ab+"}, {"a+b", O_RDWR | O_CREAT | O_APPEND}},
  }};
  if (!mode)
    return nullptr;
  for (const auto &row : modes)
    for (const char *spelling : row.spellings)
      if (std::strcmp(mode, spelling) == 0)
        return &row.mode;
  return nullptr;
}
} // namespace

HRESULT KELFile::Open(const KELString &path, const char *mode, unsigned int &handle) {
  // Cleared first so that each failing return below leaves 0 behind.
  handle = 0;
  const FileMode *fileMode = FileModeOf(mode);
  if (!fileMode)
    return E_INVALIDARG;
  if (path.IsEmpty())
    return E_FAIL;
  KELString normal = KELFileSystem::NormalisePath(path);
  // Opening a FIFO, a device or a socket can wait forever: the file is opened
  // without waiting and kept only when what was opened is a regular file, so
  // nothing swapped in between a look and the open can block.
  int fd = ::open(normal.ConvertToChar(), fileMode->flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0)
    return E_FAIL;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    std::fprintf(stderr, "\"%s\" is not a regular file and is not opened\n", normal.ConvertToChar());
    ::close(fd);
    return E_FAIL;
  }
  // Waiting is switched back on once the file is known to be regular. F_SETFL replaces the whole
  // set of status flags, so the current ones are fetched first; otherwise O_APPEND would be lost
  // in the "a" modes.
  std::FILE *file =
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 ? ::fdopen(fd, fileMode->binary) : nullptr;
  // fdopen takes over the descriptor only when it succeeds, so on failure it is still ours to
  // close.
  if (!file) {
    ::close(fd);
    return E_FAIL;
  }
  handle = OpenFiles::Get().Add(file);
  return S_OK;
}

HRESULT KELFile::Read(unsigned int handle, void *buffer, std::size_t size, std::size_t &read) {
  read = 0;
  std::FILE *file = OpenFiles::Get().Find(handle);
  // A null buffer is accepted when `size` is 0.
  if (!file || (!buffer && size))
    return E_INVALIDARG;
  read = std::fread(buffer, 1, size, file);
  // A short count is no failure by itself: asking for 10 bytes with 4 left gives `read` 4 and
  // S_OK.
  return std::ferror(file) ? E_FAIL : S_OK;
}

HRESULT KELFile::Write(unsigned int handle, const void *data, std::size_t size) {
  std::FILE *file = OpenFiles::Get().Find(handle);
  if (!file || (!data && size))
    return E_INVALIDARG;
  // Success means the stream took the bytes, perhaps only into its buffer; a full disk may first
  // show at Flush or Close.
  return std::fwrite(data, 1, size, file) == size ? S_OK : E_FAIL;
}

HRESULT KELFile::PutString(unsigned int handle, const char *text) {
  if (!text)
    return E_INVALIDARG;
  return Write(handle, text, std::strlen(text));
}

HRESULT KELFile::Flush(unsigned int handle) {
  std::FILE *file = OpenFiles::Get().Find(handle);
  if (!file)
    return E_INVALIDARG;
  return std::fflush(file) == 0 ? S_OK : E_FAIL;
}

HRESULT KELFile::GetSize(unsigned int handle, std::int64_t &size) {
  std::FILE *file = OpenFiles::Get().Find(handle);
  if (!file)
    return E_INVALIDARG;
  struct stat status {};
  // fstat sees only what has reached the system, hence the flush first: 100 bytes there and 20
  // appended but still buffered give 120.
  if (std::fflush(file) != 0 || fstat(fileno(file), &status) != 0)
    return E_FAIL;
  size = static_cast<std::int64_t>(status.st_size);
  return S_OK;
}

HRESULT KELFile::Close(unsigned int handle) {
  // The handle is gone even when fclose fails, so a second Close gives E_INVALIDARG. E_FAIL can
  // mean that the last buffered bytes were not written.
  std::FILE *file = OpenFiles::Get().Remove(handle);
  if (!file)
    return E_INVALIDARG;
  return std::fclose(file) == 0 ? S_OK : E_FAIL;
}
