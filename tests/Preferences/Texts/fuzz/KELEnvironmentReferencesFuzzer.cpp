//===- KELEnvironmentReferencesFuzzer.cpp - Arbitrary "${NAME}" texts ------===//
// The first three lines of an input are the values of the variables
// KELFUZZ_A, KELFUZZ_B and KELFUZZ_C (values may name any variable, also
// themselves); the rest is the text of a setting. The expansion must end,
// insert at most one variable's value per reference, and leave a text without
// references unchanged.
#include "../../../../PreferenceControls/KELAfrEnvironmentReferences.cpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
std::size_t CountReferences(const std::string &text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("${"); at != std::string::npos; at = text.find("${", at + 2))
    ++count;
  return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string input(reinterpret_cast<const char *>(data), size);
  input = input.c_str();
  if (KELUnicodeString(std::string_view(input)).ConvertToUTF8() != input)
    return 0; // settings hold UTF-8 texts
  const char *names[] = {"KELFUZZ_A", "KELFUZZ_B", "KELFUZZ_C"};
  std::size_t longest = 0;
  for (const char *name : names) {
    std::size_t end = input.find('\n');
    std::string value = input.substr(0, end);
    input = end == std::string::npos ? std::string() : input.substr(end + 1);
    setenv(name, value.c_str(), 1);
    longest = std::max(longest, value.size());
  }
  // A reference may also name a variable of the process ("${_}", "${HOME}"):
  // the bound takes the longest value of the whole environment.
  for (char **entry = environ; *entry; ++entry) {
    const char *value = std::strchr(*entry, '=');
    longest = std::max(longest, value ? std::strlen(value + 1) : 0);
  }
  KELEnvironment::ForgetKeptValues();
  std::string expanded = KELAfrEnvironmentReferences::Expand(KELUnicodeString(std::string_view(input))).ConvertToUTF8();
  if (input.find("${") == std::string::npos && expanded != input)
    std::abort();
  if (expanded.size() > input.size() + CountReferences(input) * longest)
    std::abort();
  return 0;
}
