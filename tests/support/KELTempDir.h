//===- KELTempDir.h - A folder that lives as long as a test -----*- C++ -*-===//
#pragma once

#include <filesystem>
#include <string>

/// A fresh folder under the system's temporary folder, removed with its
/// content when the object goes.
class KELTempDir {
public:
  KELTempDir();
  ~KELTempDir();
  KELTempDir(const KELTempDir &) = delete;
  KELTempDir &operator=(const KELTempDir &) = delete;

  const std::filesystem::path &Path() const { return _path; }
  /// Writes `content` to `relative` under the folder, creating folders on the way.
  std::filesystem::path Write(const std::string &relative, const std::string &content) const;
  /// The content of `relative`, or an empty text.
  std::string Read(const std::string &relative) const;

private:
  std::filesystem::path _path;
};
