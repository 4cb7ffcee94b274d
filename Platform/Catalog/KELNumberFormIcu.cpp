//===- KELNumberFormIcu.cpp - ICU's number services, loaded at first use --===//
#include "KELNumberFormIcu.h"

#include "KELNumberFormIcuModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace {
// After Loaded returns, the three pointers are either all set or all null. Taking their types by
// decltype keeps them in step with the module's header without linking to the module.
struct Module {
  decltype(&KELNumberFormIcuFormat) format = nullptr;
  decltype(&KELNumberFormIcuSymbol) symbol = nullptr;
  decltype(&KELNumberFormIcuRead) read = nullptr;
};

// Room for any number the forms write: 15 digits, their separators and a sign.
constexpr std::size_t kRoom = 128;

template <typename Function> Function Entry(void *handle, const char *name) {
  return reinterpret_cast<Function>(dlsym(handle, name));
}

// Loads the module once per process and remembers a failure too, so later calls neither try again
// nor repeat the message. The handle is not closed after a successful load, since the pointers
// lead into the module.
const Module &Loaded() {
  static Module module;
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string path = KELNumberFormIcu::ModulePath();
    // RTLD_NOW resolves the functions the module needs at once, so a missing one fails here and
    // not in the middle of a later call. RTLD_LOCAL keeps the module's symbols from serving other
    // libraries.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) {
      module.format = Entry<decltype(module.format)>(handle, "KELNumberFormIcuFormat");
      module.symbol = Entry<decltype(module.symbol)>(handle, "KELNumberFormIcuSymbol");
      module.read = Entry<decltype(module.read)>(handle, "KELNumberFormIcuRead");
    }
    if (!module.format || !module.symbol || !module.read) {
      std::fprintf(stderr, "KELNumberForm: the number services of ICU cannot be loaded from \"%s\": %s\n", path.c_str(),
                   handle ? "an entry point is missing" : dlerror());
      // A partly filled table is emptied, so that formatting, symbols and reading fail together.
      module = Module();
    }
  });
  return module;
}
} // namespace

std::string KELNumberFormIcu::ModulePath() {
  // Beside the library this code is part of.
  Dl_info info{};
  // dladdr names the file that contains this very function: from "/opt/app/libX.so" the result is
  // "/opt/app/libKELNumberFormIcu.so". A name without a slash, or none, leads to the current
  // folder.
  std::string library =
      dladdr(reinterpret_cast<void *>(&KELNumberFormIcu::ModulePath), &info) && info.dli_fname ? info.dli_fname : "";
  const std::size_t slash = library.rfind('/');
  return (slash == std::string::npos ? std::string(".") : library.substr(0, slash)) + "/libKELNumberFormIcu.so";
}

std::optional<std::string> KELNumberFormIcu::Format(const char *locale, double value, bool grouped) {
  const Module &module = Loaded();
  char out[kRoom];
  const std::size_t length = module.format ? module.format(locale, value, grouped ? 1 : 0, out, sizeof out) : 0;
  if (length == 0)
    return std::nullopt;
  // The module writes no terminating zero, so the length must be passed along.
  return std::string(out, length);
}

std::string KELNumberFormIcu::Symbol(const char *locale, bool grouping) {
  const Module &module = Loaded();
  char out[kRoom];
  const std::size_t length = module.symbol ? module.symbol(locale, grouping ? 1 : 0, out, sizeof out) : 0;
  // A length of 0 gives an empty string without reading the unset buffer.
  return std::string(out, length);
}

bool KELNumberFormIcu::Read(const char *locale, std::string_view text, double &value) {
  const Module &module = Loaded();
  return module.read && module.read(locale, text.data(), text.size(), &value) == 1;
}
