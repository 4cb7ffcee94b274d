//===- KELSettingsMacroFuzzer.cpp - Fuzz target of the settings macro -----===//
#include "KELSettingsMacro.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any text either is refused or reads to entries whose macro text reads back
// to the same macro text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  std::vector<KELSettingsMacro::Entry> entries;
  KELString error;
  if (!KELSettingsMacro::Parse(text, "fuzz", entries, error)) {
    if (error.IsEmpty())
      std::abort();
    return 0;
  }
  const std::string written = KELSettingsMacro::Write(entries);
  std::vector<KELSettingsMacro::Entry> again;
  if (!KELSettingsMacro::Parse(written, "written", again, error))
    std::abort();
  if (KELSettingsMacro::Write(again) != written)
    std::abort();
  return 0;
}
