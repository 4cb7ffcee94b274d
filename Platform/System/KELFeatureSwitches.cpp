//===- KELFeatureSwitches.cpp - Named behaviour versions ------------------===//
#include "KELFeatureSwitches.h"

#include "KELEnvironment.h"
#include "KELRegularFile.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace {
// The switches of the innermost live scope; null outside every scope.
std::atomic<const KELFeatureSwitches *> scopedSwitches{nullptr};

// The lambda runs once, at the first call, so later edits to the file or the variable do not reach
// this set. Without "KELInstallationRoot" the file text stays empty and the overrides alone count.
const KELFeatureSwitches &ProcessSwitches() {
  static const KELFeatureSwitches switches = [] {
    std::string fileText, fileName;
    if (auto root = KELEnvironment::Get("KELInstallationRoot")) {
      fileName = root->Str() + "/resources/ApplicationFrame/FeatureSwitches.txt";
      // A missing file is no fault; one that is there but cannot be read is told.
      KELString cause;
      // Read fails for a missing file too, so the access check separates the two cases. Either way
      // `fileText` is empty afterwards and parsing goes on with the overrides.
      if (FAILED(KELRegularFile::Read(KELString(fileName), fileText, cause)) && ::access(fileName.c_str(), F_OK) == 0)
        std::fprintf(stderr, "%s: the feature switches cannot be read: %s\n", fileName.c_str(), cause.ConvertToChar());
    }
    return KELFeatureSwitches::Parse(fileText, KELEnvironment::GetOrEmpty("KELFeatureSwitches").Str(), fileName);
  }();
  return switches;
}
} // namespace

const KELFeatureSwitches &KELFeatureSwitches::Get() {
  // The acquire pairs with the exchange in Replace: a thread that sees the pointer also sees the
  // switches written before it was installed.
  const KELFeatureSwitches *scoped = scopedSwitches.load(std::memory_order_acquire);
  return scoped ? *scoped : ProcessSwitches();
}

// The pointer is stored, not the switches, so they must outlive their time as current. Passing the
// returned pointer to a second call puts the earlier state back.
const KELFeatureSwitches *KELFeatureSwitches::Replace(const KELFeatureSwitches *switches) {
  return scopedSwitches.exchange(switches, std::memory_order_acq_rel);
}

KELFeatureSwitches KELFeatureSwitches::Parse(const std::string &fileText, const std::string &overrides,
                                             const std::string &fileName) {
  KELFeatureSwitches switches;
  std::istringstream lines(fileText);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number)
    switches.ParseLine(line, fileName, number);
  // Overrides are parsed last because a later entry overwrites an earlier one: "A=2" in the file
  // with "A=0;B=1" here ends as A 0, B 1. In messages the piece number stands in for a line
  // number.
  int piece = 1;
  for (const KELString &entry : KELString(overrides).Split(';'))
    switches.ParseLine(entry.Str(), "KELFeatureSwitches", piece++);
  return switches;
}

void KELFeatureSwitches::ParseLine(const std::string &line, const std::string &origin, int lineNumber) {
  KELString text = KELString(line.substr(0, line.find('#'))).Stripped();
  if (text.IsEmpty())
    return;
  int equal = text.Search("=");
  KELString name = text.SubString(0, equal).Stripped();
  KELString value = equal < 0 ? KELString("1") : text.SubString(equal + 1).Stripped();
  int version = 0;
  // Success alone is not enough: "2x" yields 2 but stops at the "x", so `end` must also reach the
  // end of the text. An empty or overflowing value sets `error`.
  auto [end, error] = std::from_chars(value.ConvertToChar(), value.ConvertToChar() + value.GetLengthInChar(), version);
  if (name.IsEmpty() || error != std::errc() || end != value.ConvertToChar() + value.GetLengthInChar()) {
    std::fprintf(stderr, "%s:%d: feature switch line \"%s\" is not \"Name = number\"; ignored\n", origin.c_str(),
                 lineNumber, line.c_str());
    return;
  }
  _versions[name.Str()] = version;
}

void KELFeatureSwitches::SetVersion(const std::string &name, int version) { _versions[name] = version; }

int KELFeatureSwitches::GetVersion(const std::string &name) const {
  auto found = _versions.find(name);
  return found == _versions.end() ? 0 : found->second;
}
