//===- KELCatalogFileFuzzer.cpp - Fuzzes the catalog file reader ----------===//
#include "KELCatalogFile.h"

#include <cstdint>
#include <string>
#include <unordered_set>

// Besides not crashing, every key read must be a valid, unique key that the
// catalog finds again, and parameter substitution must accept any text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  KELCatalogFile catalog = KELCatalogFile::Parse(text, "fuzz.KELNls");
  std::unordered_set<std::string> seen;
  for (const std::string &key : catalog.Keys()) {
    if (!KELCatalogFile::KeyProblem(key).empty() || !seen.insert(key).second || !catalog.Find(key))
      __builtin_trap();
    (void)KELCatalogFile::SubstituteParameters(*catalog.Find(key), {"one", "/p1", ""});
  }
  for (const KELString &problem : catalog.Problems())
    if (!problem.StartsWith("fuzz.KELNls:"))
      __builtin_trap();
  return 0;
}
