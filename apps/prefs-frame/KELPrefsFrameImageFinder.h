//===- KELPrefsFrameImageFinder.h - The installation's images by name -*- C++ -*-===//
#pragma once

#include <string>
#include <vector>

/// Finds the images the window shows (image viewers, image combos) in the
/// installation's icon folders: for every catalog folder F the folder
/// F/../icons, and <root>/resources/icons. An image is asked for by its
/// plain file name; only names of png, svg, jpg and gif files without any
/// folder part are looked up, so nothing outside the icon folders can be
/// reached through a name.
class KELPrefsFrameImageFinder {
public:
  /// `catalogFolders` as the command line gives them (separated by ";"),
  /// `installationRoot` may be empty.
  KELPrefsFrameImageFinder(const std::string &catalogFolders, const std::string &installationRoot);
  /// Searches exactly these folders, in order.
  explicit KELPrefsFrameImageFinder(std::vector<std::string> folders);

  const std::vector<std::string> &GetFolders() const { return _folders; }

  /// The content type of an image name ("image/png" ...), or null when the
  /// name is not a plain image file name.
  static const char *ContentTypeOf(const std::string &name);

  /// The path of the regular file `name` in the first icon folder that holds
  /// it; false with `error` when the name is refused or no folder holds it.
  bool Find(const std::string &name, std::string &path, std::string &error) const;

  /// The bytes of the image `name`, read from the file `Find` would name.
  /// The file is opened once, folder by folder without following a link,
  /// and checked on what was opened, so nothing swapped in between a check
  /// and the read is ever served. Images over `MaxImageBytes` are refused.
  bool Read(const std::string &name, std::string &bytes, std::string &error) const;

  static constexpr long long MaxImageBytes = 16ll << 20;

private:
  std::vector<std::string> _folders;
};
