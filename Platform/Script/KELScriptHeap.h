//===- KELScriptHeap.h - One sandboxed script engine heap -------*- C++ -*-===//
#pragma once

#include "KELScriptLimits.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct duk_hthread;

/// One heap of the ECMAScript engine, sandboxed for untrusted page scripts:
/// its memory comes from an allocator of ours that refuses to pass the memory
/// limit, every call runs against a deadline, and each library runs in a
/// global environment of its own that holds only the standard language
/// objects: no engine object, no module loader, no buffers, nothing that
/// reaches files, processes or the network.
class KELScriptHeap {
public:
  /// One call of a library function.
  struct Call {
    KELString library;
    std::filesystem::path libraryFile; ///< needed only while the library is not loaded
    KELString function;
    KELString resourceFile;
    KELUnicodeString text;
    std::vector<std::string> arguments;
    bool wantList = false; ///< an array result gives one text per element
  };

  enum class Outcome {
    Done,    ///< the function returned; `values` holds its result
    Failed,  ///< a missing library or function, or a script error
    Stopped, ///< over the time or memory limit: the heap must not be used again
  };

  struct Result {
    Outcome outcome = Outcome::Done;
    std::vector<std::string> values; ///< UTF-8 texts
    KELString message;               ///< for Failed and Stopped, one line
    int line = 0;                    ///< for a script error, the library's line it was thrown at (0: none)
  };

  /// What the allocator and the deadline check share with the engine.
  struct Budget;

  /// A new heap within `limits`, or null with `message` set.
  static std::unique_ptr<KELScriptHeap> Create(const KELScriptLimits &limits, KELString &message);
  ~KELScriptHeap();
  KELScriptHeap(const KELScriptHeap &) = delete;
  KELScriptHeap &operator=(const KELScriptHeap &) = delete;

  /// Loads the library at its first call, then calls the function.
  Result Run(const Call &call);

  /// True when library `name` is loaded already; its file is not needed again.
  bool HasLibrary(const KELString &name) const { return _libraries.count(name.Str()) != 0; }

private:
  explicit KELScriptHeap(const KELScriptLimits &limits);

  duk_hthread *LibraryContext(const Call &call, Result &result);
  static std::string StashKey(const KELString &library);
  duk_hthread *NewLibraryThread(const KELString &library);
  void ForgetLibrary(const KELString &library);
  void CallFunction(duk_hthread *context, const Call &call, Result &result);
  /// Fills `result` from the failure of a protected call whose error value
  /// is on the top of `context`'s stack.
  void DescribeFailure(duk_hthread *context, const Call &call, Result &result);

  KELScriptLimits _limits;
  std::unique_ptr<Budget> _budget;
  duk_hthread *_context = nullptr;
  std::map<std::string, duk_hthread *> _libraries;
};
