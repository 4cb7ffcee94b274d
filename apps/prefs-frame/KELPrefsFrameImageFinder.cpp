//===- KELPrefsFrameImageFinder.cpp - The installation's images by name ----===//
#include "KELPrefsFrameImageFinder.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Turns a plain image name into a file in one of the icon folders and reads its bytes. A name must
// pass ContentTypeOf first; it is then tried in each folder in list order, and the first folder
// with a regular file of that name wins. Both the lookup and the read open the path through
// LinkFreeFile, which walks down one component at a time, and Read tests again on the descriptor
// it takes the bytes from. The folder list is filled by the constructors and not changed
// afterwards.
struct ImageType {
  const char *extension;
  const char *contentType;
};
const ImageType ImageTypes[] = {
    {".png", "image/png"},   {".svg", "image/svg+xml"}, {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool EndsWith(const std::string &text, const std::string &end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// A descriptor open on an absolute `path`, each folder on the way and the
/// file itself opened without following a symbolic link: a link in an icon
/// folder never leads the route to a file elsewhere. -1 when any component
/// is a link or cannot be opened.
class LinkFreeFile {
public:
  explicit LinkFreeFile(const std::string &path) {
    if (path.empty() || path.front() != '/')
      return;
    _fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t at = 1; _fd >= 0 && at < path.size();) {
      // For "/usr/a.png" the first turn has at 1 and end 4 and opens "usr"; the second has at 5
      // and end 10, the path's length, and opens "a.png" as the last component.
      std::size_t end = std::min(path.find('/', at), path.size());
      std::string part = path.substr(at, end - at);
      // Only a component with a slash after it has to be a folder. O_NONBLOCK on the last one
      // keeps the open from waiting for a writer when the name turns out to be a FIFO.
      int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (end < path.size() ? O_DIRECTORY : O_NONBLOCK);
      // A doubled or trailing slash gives an empty part; duplicating the descriptor stays in the
      // same folder and lets the close below apply to both cases. A failed open leaves -1, which
      // ends the loop.
      int next = part.empty() ? dup(_fd) : openat(_fd, part.c_str(), flags);
      close(_fd);
      _fd = next;
      at = end + 1;
    }
  }
  ~LinkFreeFile() {
    if (_fd >= 0)
      close(_fd);
  }
  LinkFreeFile(const LinkFreeFile &) = delete;
  LinkFreeFile &operator=(const LinkFreeFile &) = delete;

  /// True when what was opened is a regular file, with its size.
  bool IsRegular(long long &size) const {
    struct stat info {};
    // fstat asks about the open descriptor, not the path, so the answer holds for the very file
    // ReadAll will read.
    if (_fd < 0 || fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode))
      return false;
    size = info.st_size;
    return true;
  }

  // Expects the size IsRegular gave. read may return fewer bytes than asked for, hence the loop; a
  // file that shrank meanwhile gives 0 and fails, and one that grew is cut at `size`.
  bool ReadAll(std::string &bytes, long long size) const {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t got = read(_fd, bytes.data() + done, bytes.size() - done);
      if (got <= 0)
        return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

private:
  int _fd = -1;
};

bool IsPlainRegularFile(const std::string &path) {
  long long size = 0;
  return LinkFreeFile(path).IsRegular(size);
}

void AddFolder(std::vector<std::string> &folders, const std::filesystem::path &folder) {
  // The path is made absolute because LinkFreeFile opens nothing else, and ".." is folded as text:
  // "/a/cat/../icons" becomes "/a/icons", so catalog folders with the same parent add one entry.
  std::string normal = std::filesystem::absolute(folder).lexically_normal().string();
  if (std::find(folders.begin(), folders.end(), normal) == folders.end())
    folders.push_back(normal);
}
} // namespace

KELPrefsFrameImageFinder::KELPrefsFrameImageFinder(const std::string &catalogFolders,
                                                   const std::string &installationRoot) {
  for (std::size_t at = 0; at <= catalogFolders.size();) {
    std::size_t end = std::min(catalogFolders.find(';', at), catalogFolders.size());
    std::string folder = catalogFolders.substr(at, end - at);
    if (!folder.empty())
      AddFolder(_folders, std::filesystem::path(folder) / ".." / "icons");
    at = end + 1;
  }
  if (!installationRoot.empty())
    AddFolder(_folders, std::filesystem::path(installationRoot) / "resources" / "icons");
}

// The folders are kept as given, so they must be absolute: LinkFreeFile refuses a relative path.
KELPrefsFrameImageFinder::KELPrefsFrameImageFinder(std::vector<std::string> folders) : _folders(std::move(folders)) {}

const char *KELPrefsFrameImageFinder::ContentTypeOf(const std::string &name) {
  // The explicit length 3 makes the NUL part of the refused set; without it the string would end
  // before it.
  if (name.empty() || name.front() == '.' || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
      name.find("..") != std::string::npos)
    return nullptr;
  std::string lowered = Lowered(name);
  for (const ImageType &type : ImageTypes)
    if (EndsWith(lowered, type.extension))
      return type.contentType;
  return nullptr;
}

bool KELPrefsFrameImageFinder::Find(const std::string &name, std::string &path, std::string &error) const {
  if (!ContentTypeOf(name)) {
    error = "\"" + name + "\" is not the name of a png, svg, jpg or gif image without a folder.";
    return false;
  }
  for (const std::string &folder : _folders) {
    std::string candidate = folder + "/" + name;
    if (IsPlainRegularFile(candidate)) {
      path = candidate;
      return true;
    }
  }
  error = "The image \"" + name + "\" is in none of the icon folders.";
  return false;
}

bool KELPrefsFrameImageFinder::Read(const std::string &name, std::string &bytes, std::string &error) const {
  std::string path;
  if (!Find(name, path, error))
    return false;
  LinkFreeFile file(path);
  long long size = 0;
  if (!file.IsRegular(size)) {
    error = "The image \"" + name + "\" is in none of the icon folders.";
    return false;
  }
  // Tested before ReadAll, which allocates the whole size at once. A file of exactly 16777216
  // bytes is still accepted.
  if (size > MaxImageBytes) {
    error = "The image \"" + name + "\" is larger than " + std::to_string(MaxImageBytes >> 20) + " MiB.";
    return false;
  }
  if (!file.ReadAll(bytes, size)) {
    error = "The image \"" + name + "\" cannot be read.";
    return false;
  }
  return true;
}
