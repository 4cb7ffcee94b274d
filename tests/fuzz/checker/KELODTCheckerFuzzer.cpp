//===- KELODTCheckerFuzzer.cpp - Arbitrary pairs of checkpoint dumps -------===//
// A replay compares whatever files the capture and the replay left: the
// checker must neither crash nor leak on any pair, answer 0 or 1 only, find a
// readable dump equal to itself and an unreadable one different.
//
// Input: the capture dump, a NUL byte, the replay dump (without a NUL byte
// the replay is the capture).
#include "../../../PreferenceDump/KELAfrODTChecker.cpp"

#include "KELCatalogPath.h"
#include "KELFileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// The folder outlives the static destructors, so the exit handler that
// removes it can still name it.
const std::string &Folder() {
  static const std::string *folder = [] {
    auto *root =
        new std::string(KELFileSystem::GetTemporaryDirectory().Str() + "/kel-odt-fuzz-" + std::to_string(getpid()));
    KELFileSystem::CreateDirectory(KELString(*root));
    KELCatalogPath::Configure(KELString(*root + "/msgcatalog"), "English");
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return root;
  }();
  return *folder;
}

KELUnicodeString WriteFile(const char *name, const std::uint8_t *data, std::size_t size) {
  std::string file = Folder() + "/" + name;
  if (FILE *out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  return KELUnicodeString(std::string_view(file));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto *separator = static_cast<const std::uint8_t *>(std::memchr(data, 0, size));
  std::size_t captureSize = separator ? static_cast<std::size_t>(separator - data) : size;
  KELUnicodeString capture = WriteFile("capture.xml", data, captureSize);
  KELUnicodeString replay = separator ? WriteFile("replay.xml", separator + 1, size - captureSize - 1) : capture;

  static std::FILE *sink = std::fopen("/dev/null", "w");
  KELAfrODTChecker checker(sink);
  int result = checker.CompareODTCheckpoint(capture, replay);
  if (result != 0 && result != 1)
    __builtin_trap();
  bool readable = !checker.ParseODTFile(capture).IsNull();
  if (checker.CompareODTCheckpoint(capture, capture) != (readable ? 0 : 1))
    __builtin_trap();
  return 0;
}
