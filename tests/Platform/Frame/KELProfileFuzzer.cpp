//===- KELProfileFuzzer.cpp - Fuzz target of the profile reader -----------===//
#include "KELProfile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any text either is refused with a message or reads to values of a type.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  KELProfile profile;
  KELString error;
  if (!KELProfile::Parse(text, "fuzz", profile, error)) {
    if (error.IsEmpty() || !profile.GetSettings().empty())
      std::abort();
    return 0;
  }
  for (const KELProfile::Setting &setting : profile.GetSettings())
    if (std::holds_alternative<std::monostate>(setting.value) || setting.name.IsEmpty())
      std::abort();
  return 0;
}
