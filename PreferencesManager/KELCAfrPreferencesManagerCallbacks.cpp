//===- KELCAfrPreferencesManagerCallbacks.cpp - Code of other modules run for their nodes -===//
#include "KELCAfrPreferencesManager.h"
#include "KELLibraries.h"
#include "KELRscCatalog.h"

#include <cstdio>

namespace {
// The catalog entry `key`, or the empty text.
KELString CatalogEntry(const KELString &key) {
  KELString value;
  KELRscCatalog::BuildResource("MePreferences", key, value, nullptr, 0, KELString());
  return value;
}

// Looks `function` up in `library` and calls it; the found and the not-found
// lines go to standard output. A library is named by a bare name and found
// along the platform's library path only, which the lookup enforces.
void RunExported(const KELString &function, const KELString &library) {
  const LibraryHandler *handler =
      KELGetFunctionAddress(library.ConvertToChar(), function.ConvertToChar(), nullptr, -1, 1, 0);
  if (!handler || !handler->FunctionAddress) {
    std::printf("\n Entry ' %s' not found in '%s' \n", function.ConvertToChar(), library.ConvertToChar());
    return;
  }
  using Callback = void (*)();
  reinterpret_cast<Callback>(handler->FunctionAddress)();
  std::printf("'%s' From '%s' \n", function.ConvertToChar(), library.ConvertToChar());
}
} // namespace

void KELCAfrPreferencesManager::AddGlobalCallbacks(const KELString &name) {
  if (name.IsEmpty())
    return;
  KELString prefix = "CallBack_" + name;
  KELString library = CatalogEntry(prefix + ".LibName");
  KELString function = CatalogEntry(prefix + ".CallbackFunction");
  KELString removeFunction = CatalogEntry(prefix + ".RemoveCallbackFunction");
  // The remove function is registered before the callback runs, whether or
  // not the callback is found.
  if (!removeFunction.IsEmpty() && !library.IsEmpty()) {
    _RemoveCallbackLibs.Append(library);
    _RemoveCallbackFunctions.Append(removeFunction);
  }
  if (!function.IsEmpty() && !library.IsEmpty())
    RunExported(function, library);
}

void KELCAfrPreferencesManager::RemoveGlobalCallbacks() {
  for (int i = 1; i <= _RemoveCallbackLibs.Size(); ++i) {
    const KELString &library = _RemoveCallbackLibs[i];
    const KELString &function = _RemoveCallbackFunctions[i];
    if (!library.IsEmpty() && !function.IsEmpty())
      RunExported(function, library);
  }
  _RemoveCallbackLibs.RemoveAll();
  _RemoveCallbackFunctions.RemoveAll();
}
