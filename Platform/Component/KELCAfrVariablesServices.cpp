//===- KELCAfrVariablesServices.cpp - Global variables of component files -===//
#include "KELCAfrVariablesServices.h"

#include <map>
#include <mutex>

namespace {
// Stores named texts for the whole process in one map guarded by one mutex. Each operation takes
// the lock for its full length, so a lookup and the change that depends on it cannot be split by
// another thread. Separate calls are not joined: a variable found by one may be deleted before the
// next.
struct Variables {
  std::mutex mutex;
  std::map<KELString, KELString> values;
};

Variables &TheVariables() {
  // Allocated once and never deleted, so the variables can still be used by code that runs during
  // static destruction.
  static auto *variables = new Variables();
  return *variables;
}
} // namespace

HRESULT KELCAfrVariablesServices::CreateGlobalVariable(const KELString &name, const KELString &value) {
  Variables &variables = TheVariables();
  std::lock_guard lock(variables.mutex);
  // emplace leaves an existing entry alone and reports false, which becomes E_FAIL.
  return variables.values.emplace(name, value).second ? S_OK : E_FAIL;
}

int KELCAfrVariablesServices::IsExistingGlobalVariable(const KELString &name) {
  Variables &variables = TheVariables();
  std::lock_guard lock(variables.mutex);
  return variables.values.count(name) ? 1 : 0;
}

HRESULT KELCAfrVariablesServices::GetGlobalVariable(const KELString &name, KELString &value) {
  Variables &variables = TheVariables();
  std::lock_guard lock(variables.mutex);
  auto found = variables.values.find(name);
  if (found == variables.values.end())
    return E_FAIL;
  value = found->second;
  return S_OK;
}

HRESULT KELCAfrVariablesServices::SetGlobalVariable(const KELString &name, const KELString &value) {
  Variables &variables = TheVariables();
  std::lock_guard lock(variables.mutex);
  auto found = variables.values.find(name);
  if (found == variables.values.end())
    return E_FAIL;
  found->second = value;
  return S_OK;
}

HRESULT KELCAfrVariablesServices::DeleteGlobalVariable(const KELString &name) {
  Variables &variables = TheVariables();
  std::lock_guard lock(variables.mutex);
  return variables.values.erase(name) ? S_OK : E_FAIL;
}
