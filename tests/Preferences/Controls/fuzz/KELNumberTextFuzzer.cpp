//===- KELNumberTextFuzzer.cpp - Arbitrary number texts -------------------===//
// Number texts come from resource files and from what users type: reading
// them must neither crash nor give a number that does not write back.
#include "../../../../PreferenceControls/KELAfrNumberText.cpp"
#include "../../../../PreferenceControls/NRV.cpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.c_str(); // texts end at their first zero byte
  double exact = 0;
  if (SUCCEEDED(NRV::ConvertToNumEx(text.c_str(), exact))) {
    if (!std::isfinite(exact))
      std::abort();
    double again = 0;
    if (FAILED(NRV::ConvertToNumEx(KELAfrNumberText::FromReal(exact, false).ConvertToChar(), again)))
      std::abort();
    if (KELAfrNumberText::Normalise(text) != KELString(text))
      std::abort();
  }
  double real = 0;
  KELAfrNumberText::ReadReal(text, real);
  int integer = 0;
  KELAfrNumberText::ReadInt(text, integer);
  unsigned int unsignedInteger = 0;
  KELAfrNumberText::ReadUInt(text, unsignedInteger);
  long long wide = 0;
  KELAfrNumberText::ReadInt64(text, wide);
  KELString normalised = KELAfrNumberText::Normalise(text);
  if (normalised.GetLengthInChar() != static_cast<int>(text.size()))
    std::abort();
  KELAfrNumberText::DotDecimal(normalised);
  return 0;
}
