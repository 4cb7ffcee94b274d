//===- KELTempDir.cpp - A folder that lives as long as a test -------------===//
#include "KELTempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Makes a uniquely named folder, through which the other methods resolve their relative paths, and
// removes it with its content on destruction.
KELTempDir::KELTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kel-test-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a temporary folder");
  // mkdtemp has replaced the X's in place, so the pattern now holds the real path.
  _path = pattern;
}

KELTempDir::~KELTempDir() {
  // The overload taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path KELTempDir::Write(const std::string &relative, const std::string &content) const {
  std::filesystem::path file = _path / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

std::string KELTempDir::Read(const std::string &relative) const {
  std::ifstream file(_path / relative, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}
