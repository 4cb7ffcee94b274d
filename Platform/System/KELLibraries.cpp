//===- KELLibraries.cpp - Functions of shared libraries by name -----------===//
#include "KELLibraries.h"

#include "KELEnvironment.h"
#include "KELFileSystem.h"

#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace {
// Process-wide state of the loader, guarded by `Mutex`. GetFunction and ConfigureSearchPath take
// the lock; SearchPath and Load rely on their caller holding it.
struct LibraryRegistry {
  std::mutex Mutex;
  // Holds nothing while the environment variable decides; ConfigureSearchPath resets it rather
  // than storing an empty list.
  std::optional<KELString> ConfiguredPath;
  std::map<std::string, void *> Libraries;
  // Callers keep raw pointers to these handlers, so an entry must never be removed or replaced.
  std::map<std::pair<std::string, std::string>, std::unique_ptr<LibraryHandler>> Handlers;

  static LibraryRegistry &Get() {
    static LibraryRegistry registry;
    return registry;
  }

  KELString SearchPath() const {
    return ConfiguredPath ? *ConfiguredPath : KELEnvironment::GetOrEmpty("KELLibraryPath");
  }
};

// A library name comes from catalogs: it must not reach outside the library
// path, nor hide what it names.
bool IsBareName(std::string_view name) {
  // ".." is refused anywhere in the name, so "a..b" fails as well.
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos)
    return false;
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 names, do not turn negative and count
  // as control characters.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
      return false;
  return true;
}

KELListValKELString FileNamesOf(const KELString &library) {
  KELListValKELString names;
  // ".so" anywhere counts, so "Foo.so.2" is tried only as it stands.
  if (!library.Contains(".so")) {
    names.Append("lib" + library + ".so");
    names.Append(library + ".so");
  }
  names.Append(library);
  return names;
}

/// Loads the library; the caller holds the registry's lock.
void *Load(LibraryRegistry &registry, const KELString &library) {
  auto known = registry.Libraries.find(library.Str());
  if (known != registry.Libraries.end())
    return known->second;
  KELListValKELString names = FileNamesOf(library);
  void *handle = nullptr;
  // The list is indexed from 1. One name is searched through all folders before the next is tried,
  // so "libFoo.so" in the last folder wins over "Foo.so" in the first. If the file found does not
  // load, the next name follows, not the next folder.
  for (int i = 1; i <= names.Size() && !handle; ++i) {
    KELString found;
    // FindPath puts a "/" before the name, and dlopen takes a text with a slash as a path instead
    // of searching the system's folders.
    if (SUCCEEDED(KELFileSystem::FindPath(names[i], registry.SearchPath(), found)))
      handle = dlopen(found.ConvertToChar(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!handle) {
    const char *reason = dlerror();
    std::fprintf(stderr, "library \"%s\" not found on the library path \"%s\"%s%s\n", library.ConvertToChar(),
                 registry.SearchPath().ConvertToChar(), reason ? ": " : "", reason ? reason : "");
    return nullptr;
  }
  // Only successes are kept: a failed name is searched again at the next request, perhaps on a new
  // path, while a loaded one ignores later path changes.
  registry.Libraries[library.Str()] = handle;
  return handle;
}
} // namespace

void KELLibraries::ConfigureSearchPath(const KELString &folders) {
  LibraryRegistry &registry = LibraryRegistry::Get();
  std::lock_guard lock(registry.Mutex);
  if (folders.IsEmpty())
    registry.ConfiguredPath.reset();
  else
    registry.ConfiguredPath = folders;
}

const LibraryHandler *KELLibraries::GetFunction(const char *library, const char *function) {
  // The null tests come first because IsBareName builds a view of the text, which needs a real
  // string.
  if (!library || !function || !*function || !IsBareName(library)) {
    std::fprintf(stderr,
                 "library \"%s\", function \"%s\": a library is named by a bare name (no separator, \"..\" or "
                 "control character) and a function by a non-empty name\n",
                 library ? library : "", function ? function : "");
    return nullptr;
  }
  LibraryRegistry &registry = LibraryRegistry::Get();
  // Held during dlopen too, and the mutex is not recursive: initialisers of a loaded library must
  // not call back into this class.
  std::lock_guard lock(registry.Mutex);
  auto key = std::make_pair(std::string(library), std::string(function));
  auto known = registry.Handlers.find(key);
  if (known != registry.Handlers.end())
    return known->second.get();
  void *handle = Load(registry, library);
  if (!handle)
    return nullptr;
  dlerror();
  void *address = dlsym(handle, function);
  if (!address) {
    std::fprintf(stderr, "function \"%s\" not found in library \"%s\"\n", function, library);
    return nullptr;
  }
  auto handler = std::make_unique<LibraryHandler>(LibraryHandler{address, handle, library, function});
  return (registry.Handlers[key] = std::move(handler)).get();
}
