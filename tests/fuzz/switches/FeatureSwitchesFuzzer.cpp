//===- FeatureSwitchesFuzzer.cpp - Fuzzes the feature switch file parser --===//
#include "KELFeatureSwitches.h"

#include <cstdint>
#include <string>

// Cuts the input at its first 0x01 byte into a switch file and its overrides, parses both and
// looks up one switch; without that byte the overrides stay empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  std::size_t split = text.find('\x01');
  std::string file = text.substr(0, split);
  std::string overrides = split == std::string::npos ? std::string() : text.substr(split + 1);
  KELFeatureSwitches switches = KELFeatureSwitches::Parse(file, overrides, "fuzz");
  (void)switches.GetVersion("MePreferenceNewTreeFormat");
  return 0;
}
