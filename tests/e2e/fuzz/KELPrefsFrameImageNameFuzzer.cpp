//===- KELPrefsFrameImageNameFuzzer.cpp - Arbitrary image names ------------===//
// The input is the name the window asks the image route for. Whatever it
// holds, an image found must be the regular file of that very name directly
// in the icon folder, and a name taken as an image name holds no folder part.
#include "../../../apps/prefs-frame/KELPrefsFrameImageFinder.cpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

/// An icon folder with images, beside a file that must stay out of reach;
/// removed when the run ends.
struct Installation {
  Installation() {
    fs::create_directories(icons / "sub");
    std::ofstream(icons / "logo.png") << "png";
    std::ofstream(icons / "sub" / "inner.png") << "png";
    std::ofstream(root / "outside.png") << "secret";
  }
  ~Installation() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root = fs::temp_directory_path() / ("kel-fuzz-icons-" + std::to_string(::getpid()));
  fs::path icons = root / "icons";
};

const fs::path &IconFolder() {
  static const Installation installation;
  return installation.icons;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string name(reinterpret_cast<const char *>(data), size);
  if (KELPrefsFrameImageFinder::ContentTypeOf(name) &&
      (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos || name.find("..") != std::string::npos))
    std::abort();
  KELPrefsFrameImageFinder finder(std::vector<std::string>{IconFolder().string()});
  std::string path, error;
  if (finder.Find(name, path, error)) {
    const fs::path found(path);
    if (found.parent_path() != IconFolder() || found.filename() != name || !fs::is_regular_file(found))
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
