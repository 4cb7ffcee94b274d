//===- KELFileSystem.cpp - Paths, folders and path search -----------------===//
#include "KELFileSystem.h"

#include "KELEnvironment.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// On POSIX a backslash is an ordinary character in a file name, so it must be turned before the
// text becomes a path.
fs::path ToPath(const KELString &path) { return fs::path(KELFileSystem::NormalisePath(path).Str()); }

// One status query, links followed, without making a path object of the text.
bool StatusOf(const KELString &path, struct stat &status) {
  // As links are followed, a link whose target is missing counts as not there. So does a path that
  // cannot be queried.
  return !path.IsEmpty() && ::stat(KELFileSystem::NormalisePath(path).ConvertToChar(), &status) == 0;
}
} // namespace

KELString KELFileSystem::NormalisePath(const KELString &path) {
  KELString normalised(path);
  normalised.ReplaceAll("\\", "/");
  return normalised;
}

HRESULT KELFileSystem::FindPath(const KELString &relative, const KELString &folders, KELString &found) {
  // Without this check an empty name would match the first existing folder itself.
  if (relative.IsEmpty())
    return E_FAIL;
  KELString name = NormalisePath(relative);
  for (const KELString &folder : folders.Split(';')) {
    if (folder.IsEmpty())
      continue;
    KELString candidate = NormalisePath(folder);
    // Avoids a doubled separator: "/opt/data" and "/opt/data/" with "a\\b.txt" both give
    // "/opt/data/a/b.txt".
    if (!candidate.EndsWith("/"))
      candidate += '/';
    candidate += name;
    if (Exists(candidate)) {
      found = candidate;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT KELFileSystem::ListDirectory(const KELString &path, KELListValKELString &names) {
  // The names are taken as the system gives them, without making a path of each.
  std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(NormalisePath(path).ConvertToChar()), &::closedir);
  if (!folder)
    return E_FAIL;
  // Collected apart first, so that a read failing halfway leaves the caller's list untouched.
  std::vector<std::string> listed;
  for (;;) {
    // The end of the folder and a failed read both give null; only a failure sets errno.
    errno = 0;
    const dirent *entry = ::readdir(folder.get());
    if (!entry) {
      if (errno != 0)
        return E_FAIL;
      break;
    }
    // This view points into the entry, which the next readdir may overwrite; the name is therefore
    // copied into `listed` at once.
    std::string_view name = entry->d_name;
    if (name != "." && name != "..")
      listed.emplace_back(name);
  }
  // readdir promises no order. The sort compares bytes, so "B" comes before "a". Names already in
  // the caller's list stay in front and are not sorted in.
  std::sort(listed.begin(), listed.end());
  for (std::string &name : listed)
    names.Append(KELString(std::move(name)));
  return S_OK;
}

HRESULT KELFileSystem::CreateDirectory(const KELString &path) {
  if (path.IsEmpty())
    return E_INVALIDARG;
  std::error_code error;
  fs::create_directories(ToPath(path), error);
  // create_directories also returns false when the folder already exists, so its result is ignored
  // and the folder itself is checked.
  return !error && IsDirectory(path) ? S_OK : E_FAIL;
}

HRESULT KELFileSystem::Rename(const KELString &from, const KELString &to) {
  std::error_code error;
  fs::rename(ToPath(from), ToPath(to), error);
  return error ? E_FAIL : S_OK;
}

HRESULT KELFileSystem::Delete(const KELString &path) {
  std::error_code error;
  fs::path file = ToPath(path);
  // Folders are refused here because fs::remove would delete an empty one. The link test does not
  // follow the link, so a dangling link or a link to a folder can be deleted; its target stays.
  if (!fs::is_regular_file(file, error) && !fs::is_symlink(file, error))
    return E_FAIL;
  // remove gives false without an error when the file vanished in the meantime, and that too is
  // reported as E_FAIL.
  return fs::remove(file, error) && !error ? S_OK : E_FAIL;
}

HRESULT KELFileSystem::GetFileSize(const KELString &path, std::int64_t &size) {
  std::error_code error;
  // On failure this returns the largest value of its type, so `error` is checked before `size` is
  // touched.
  auto bytes = fs::file_size(ToPath(path), error);
  if (error)
    return E_FAIL;
  size = static_cast<std::int64_t>(bytes);
  return S_OK;
}

bool KELFileSystem::Exists(const KELString &path) {
  struct stat status {};
  return StatusOf(path, status);
}

bool KELFileSystem::IsDirectory(const KELString &path) {
  struct stat status {};
  return StatusOf(path, status) && S_ISDIR(status.st_mode);
}

KELString KELFileSystem::GetTemporaryDirectory() {
  // A variable set to an empty text is passed over like an unset one.
  for (const char *variable : {"KELTemp", "TMPDIR"}) {
    KELString value = KELEnvironment::GetOrEmpty(variable);
    if (!value.IsEmpty())
      return NormalisePath(value);
  }
  return "/tmp";
}
