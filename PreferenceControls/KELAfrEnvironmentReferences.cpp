//===- KELAfrEnvironmentReferences.cpp - "${NAME}" in text settings -------===//
#include "KELAfrEnvironmentReferences.h"

#include "KELEnvironment.h"

#include <string>

// Tells whether environment references stay as written, and replaces them in one pass from left to
// right. The pass works on UTF-8 bytes, where "$", "{" and "}" do not occur inside a longer
// character, so no character is split.
bool KELAfrEnvironmentReferences::AreKept(const KELString &moreInfo) {
  return moreInfo.Contains("KeepEnvVariable") || KELEnvironment::IsSet("MePref_KeepEnvVariable");
}

KELUnicodeString KELAfrEnvironmentReferences::Expand(const KELUnicodeString &text) {
  std::string expanded = text.ConvertToUTF8();
  std::size_t from = 0;
  for (;;) {
    std::size_t start = expanded.find("${", from);
    if (start == std::string::npos)
      break;
    std::size_t end = expanded.find('}', start + 2);
    if (end == std::string::npos)
      break;
    std::string name = expanded.substr(start + 2, end - start - 2);
    std::string value = KELEnvironment::GetOrEmpty(name.c_str()).Str();
    expanded.replace(start, end - start + 1, value);
    // With A set to "xy", "${A}/b" becomes "xy/b" and the search resumes at 2.
    from = start + value.size();
  }
  return KELUnicodeString(std::string_view(expanded));
}
