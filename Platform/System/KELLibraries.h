//===- KELLibraries.h - Functions of shared libraries by name ----*- C++ -*-===//
#pragma once

#include "KELString.h"

/// A loaded library and one function of it. `FunctionAddress` comes first so
/// that callers may read it as the handler's first field.
struct LibraryHandler {
  void *FunctionAddress = nullptr;
  void *Library = nullptr;
  KELString LibraryName;
  KELString FunctionName;
};

/// Loads shared libraries by name and finds their functions.
///
/// A library name is a bare name, never a path: "Foo" is tried as
/// "libFoo.so", "Foo.so" and "Foo", in each folder of the library path only
/// (never through the system loader's own search, so that a name in a
/// catalog cannot load any library of the system). A name holding "/", "\\",
/// ".." or a control character is refused. The library path is the
/// ";"-separated folder list given to ConfigureSearchPath, or else the value
/// of the environment variable "KELLibraryPath" (read once per process).
/// A library, once loaded, stays loaded for the life of the process.
class KELLibraries {
public:
  /// Replaces the library path; an empty list goes back to "KELLibraryPath".
  static void ConfigureSearchPath(const KELString &folders);

  /// The function `function` of the library `library`, or null after printing
  /// on standard error why it could not be found. The handler belongs to the
  /// platform and lives as long as the process.
  static const LibraryHandler *GetFunction(const char *library, const char *function);
};

/// The platform's function lookup; see KELLibraries::GetFunction. The last
/// four arguments are accepted for callers of the older loader and are not used.
inline const LibraryHandler *KELGetFunctionAddress(const char *library, const char *function,
                                                   const char *unusedName = nullptr, int = -1, int = 1, int = 0) {
  return KELLibraries::GetFunction(library, function);
}
