//===- KELColourTextFuzzer.cpp - Arbitrary colour value texts -------------===//
// Colour value texts come from scripts, dumps and the item: reading any text
// must not crash, and what it reads must write and read back unchanged.
#include "../../../../PreferenceControls/KELAfrColourText.cpp"
#include "../../../../PreferenceControls/KELAfrNumberText.cpp"
#include "../../../../PreferenceControls/NRV.cpp"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.c_str(); // texts end at their first zero byte
  KELAfrColourText::Components colour = KELAfrColourText::Read(text);
  if (KELAfrColourText::Read(KELAfrColourText::Format(colour)) != colour)
    std::abort();
  return 0;
}
