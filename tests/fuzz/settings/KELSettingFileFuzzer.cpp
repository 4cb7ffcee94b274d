//===- KELSettingFileFuzz.cpp - libFuzzer target of the settings file parser ===//
//
// The parser's sources are compiled into this target itself: the fuzz build
// instruments the target's own code only, and the parser must be instrumented
// for the fuzzer to find its way through it. Both are self-contained.
#include "KELSettingFile.cpp"
#include "KELSettingValue.cpp"

#include <cstddef>
#include <cstdint>

// Any input: no crash, no leak. An input that parses is a settings layer whose
// text form parses back to the same layer and is canonical (a second round
// writes the same bytes).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char *>(data), size);
  std::string error;
  auto layer = KELParseSettingFile(bytes, &error);
  if (!layer) {
    if (error.empty())
      __builtin_trap(); // a rejected file always says where
    return 0;
  }
  std::string text = KELSerializeSettingFile(*layer);
  auto again = KELParseSettingFile(text, &error);
  if (!again || !(*again == *layer) || KELSerializeSettingFile(*again) != text)
    __builtin_trap();
  return 0;
}
