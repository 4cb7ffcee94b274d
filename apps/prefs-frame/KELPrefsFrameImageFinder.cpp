//===- KELPrefsFrameImageFinder.cpp - The installation's images by name ----===//
#include "KELPrefsFrameImageFinder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace {
struct ImageType {
  const char *extension;
  const char *contentType;
};
const ImageType ImageTypes[] = {
    {".png", "image/png"},   {".svg", "image/svg+xml"}, {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
};

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool EndsWith(const std::string &text, const std::string &end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// True when `path` names a regular file and none of its components, from
/// the root down, is a symbolic link: a link in an icon folder never leads
/// the route to a file elsewhere.
bool IsPlainRegularFile(const std::string &path) {
  std::string walked;
  struct stat info {};
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/')
      continue;
    walked = path.substr(0, at);
    if (lstat(walked.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
      return false;
  }
  return S_ISREG(info.st_mode);
}

void AddFolder(std::vector<std::string> &folders, const std::filesystem::path &folder) {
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

KELPrefsFrameImageFinder::KELPrefsFrameImageFinder(std::vector<std::string> folders) : _folders(std::move(folders)) {}

const char *KELPrefsFrameImageFinder::ContentTypeOf(const std::string &name) {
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
