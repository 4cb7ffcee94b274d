//===- KELEnvironment.cpp - Environment variables -------------------------===//
#include "KELEnvironment.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace {
// Values by variable name. An unset variable is kept as an empty optional, so it stays unset even
// if it is set later.
struct KeptValues {
  std::mutex mutex;
  std::map<std::string, std::optional<KELString>, std::less<>> values;
};

KeptValues &Kept() {
  static KeptValues kept;
  return kept;
}

std::optional<KELString> ReadNow(const char *name) {
  const char *value = std::getenv(name);
  if (!value)
    return std::nullopt;
  return KELString(value);
}
} // namespace

std::optional<KELString> KELEnvironment::Get(const char *name, KELEnvRead read) {
  if (!name)
    return std::nullopt;
  // Neither looks at the kept values nor changes them.
  if (read == KELEnvRead::EachUse)
    return ReadNow(name);
  KeptValues &kept = Kept();
  std::lock_guard lock(kept.mutex);
  auto found = kept.values.find(std::string_view(name));
  // Read and stored under one lock, so threads asking first at the same time get the same answer.
  if (found == kept.values.end())
    found = kept.values.emplace(name, ReadNow(name)).first;
  return found->second;
}

// Makes an unset variable look like an empty one; use Get to tell them apart.
KELString KELEnvironment::GetOrEmpty(const char *name, KELEnvRead read) {
  return Get(name, read).value_or(KELString());
}

void KELEnvironment::ForgetKeptValues() {
  KeptValues &kept = Kept();
  std::lock_guard lock(kept.mutex);
  kept.values.clear();
}

HRESULT KELGetEnv(const char *name, KELString &value) {
  auto found = KELEnvironment::Get(name);
  // `value` is left untouched when the variable is unset.
  if (!found)
    return E_FAIL;
  value = *found;
  return S_OK;
}
