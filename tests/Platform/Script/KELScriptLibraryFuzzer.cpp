//===- KELScriptLibraryFuzzer.cpp - Fuzz target: any text as a script library ------===//
// Each input is the source of a library whose functions f and g are called
// under small limits; the engine must come back every time.
#include "KELCAfrMePreferencesECMASUniverse.h"

#include "KELEnvironment.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {
std::filesystem::path Root() {
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kel-script-fuzz-" + std::to_string(::getpid()));
  return root;
}

void RemoveRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(Root(), ignored);
}

std::filesystem::path LibraryFile() {
  static const std::filesystem::path file = [] {
    auto root = Root();
    std::filesystem::create_directories(root / "resources" / "scripts");
    std::atexit(RemoveRoot);
    setenv("KELInstallationRoot", root.c_str(), 1);
    KELEnvironment::ForgetKeptValues();
    return root / "resources" / "scripts" / "Fuzz.js";
  }();
  return file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::ofstream(LibraryFile(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  auto *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1);
  KELScriptLimits limits;
  limits.timeLimitMs = 20;
  limits.memoryLimitBytes = 4u * 1024u * 1024u;
  universe->SetLimits(limits); // a fresh heap: the library is read again
  universe->SetArgumentList({KELUnicodeString("12.5"), KELUnicodeString("Größe")});
  universe->GetControlValueFromJS("Fuzz", "FuzzPage", "f", KELUnicodeString("start"));
  universe->SetArgumentList({KELUnicodeString("1")});
  universe->GetControlValuesFromJS("Fuzz", "FuzzPage", "g", KELUnicodeString());
  return 0;
}
