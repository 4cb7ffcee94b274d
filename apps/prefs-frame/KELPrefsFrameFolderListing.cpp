//===- KELPrefsFrameFolderListing.cpp - One folder of the local machine ----===//
#include "KELPrefsFrameFolderListing.h"

#include "KELPrefsFrameWindowTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
using Fault = KELPrefsFrameFolderListing::Fault;

// `kind` points at one of the string literals KindOf returns, so an entry neither owns nor frees
// it.
struct Entry {
  std::string name;
  const char *kind;
  long long size;
};

// A link is recognised only because the mode comes from a look that does not follow links; a mode
// taken through the link would give its target's kind.
const char *KindOf(mode_t mode) {
  if (S_ISDIR(mode))
    return "folder";
  if (S_ISREG(mode))
    return "file";
  if (S_ISLNK(mode))
    return "link";
  return "other";
}

// Names compare byte by byte, so "Zoo" comes before "apple" within a group; files, links and
// others form one group after the folders.
bool FoldersFirst(const Entry &a, const Entry &b) {
  bool aFolder = std::strcmp(a.kind, "folder") == 0;
  bool bFolder = std::strcmp(b.kind, "folder") == 0;
  if (aFolder != bFolder)
    return aFolder;
  return a.name < b.name;
}

Fault Refuse(Fault fault, std::string &error, std::string message) {
  error = std::move(message);
  return fault;
}

// Lets the unique_ptr in List close the directory on each way out.
struct DirCloser {
  void operator()(DIR *dir) const { closedir(dir); }
};
} // namespace

KELPrefsFrameFolderListing::Fault KELPrefsFrameFolderListing::List(const std::string &path, bool showHidden,
                                                                   nlohmann::json &out, std::string &error) {
  // open takes a C string and would stop at the NUL, listing another folder than the one the path
  // names.
  if (path.find('\0') != std::string::npos)
    return Refuse(Fault::BadPath, error, KELPrefsFrameWindowTexts::Text("Chooser.NulInPath"));
  if (path.empty() || path.front() != '/')
    return Refuse(Fault::BadPath, error, KELPrefsFrameWindowTexts::Text("Chooser.NotAbsolute", {path}));
  // Works on the text alone: "/a/../b/" becomes "/b/" and then, without its last slash, "/b". The
  // root keeps its only slash.
  std::string folder = std::filesystem::path(path).lexically_normal().string();
  if (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();

  // The folder is opened once and its entries are looked at through that
  // handle, so that a rename of a folder on the way cannot mix two folders.
  int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) {
    // Kept at once, because building the message may change errno.
    int cause = errno;
    if (cause == ENOENT)
      return Refuse(Fault::Missing, error, KELPrefsFrameWindowTexts::Text("Chooser.Missing", {folder}));
    if (cause == ENOTDIR)
      return Refuse(Fault::NotAFolder, error, KELPrefsFrameWindowTexts::Text("Chooser.NotAFolder", {folder}));
    return Refuse(Fault::Unreadable, error,
                  KELPrefsFrameWindowTexts::Text("Chooser.Unreadable", {folder, std::strerror(cause)}));
  }
  // From here the directory stream owns the handle, and closedir closes both. Only when fdopendir
  // fails is the handle still ours to close.
  std::unique_ptr<DIR, DirCloser> dir(fdopendir(handle));
  if (!dir) {
    int cause = errno;
    close(handle);
    return Refuse(Fault::Unreadable, error,
                  KELPrefsFrameWindowTexts::Text("Chooser.Unreadable", {folder, std::strerror(cause)}));
  }

  std::vector<Entry> entries;
  bool truncated = false;
  while (dirent *found = readdir(dir.get())) {
    std::string name = found->d_name;
    if (name == "." || name == ".." || (!showHidden && name.front() == '.'))
      continue;
    struct stat info {};
    // An entry that went between the listing and the look is left out.
    if (fstatat(dirfd(dir.get()), found->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    // Checked before adding, so exactly 5000 entries are not truncated and the 5001st sets the
    // flag. Skipped names do not count. The entries kept are the first in readdir's order, as
    // sorting comes later.
    if (entries.size() == MostEntries) {
      truncated = true;
      break;
    }
    entries.push_back({std::move(name), KindOf(info.st_mode), static_cast<long long>(info.st_size)});
  }
  std::sort(entries.begin(), entries.end(), FoldersFirst);

  // `out` is first written here, so a refused listing leaves the caller's value untouched.
  out = nlohmann::json::object();
  out["folder"] = folder;
  // The parent path of "/" is "/" itself, hence the null; "/usr" has the parent "/".
  out["parent"] =
      folder == "/" ? nlohmann::json() : nlohmann::json(std::filesystem::path(folder).parent_path().string());
  nlohmann::json::array_t list;
  list.reserve(entries.size());
  for (Entry &entry : entries) {
    nlohmann::json::object_t item;
    item.emplace("name", std::move(entry.name));
    item.emplace("kind", entry.kind);
    item.emplace("size", entry.size);
    list.emplace_back(std::move(item));
  }
  out["entries"] = std::move(list);
  out["truncated"] = truncated;
  return Fault::None;
}
