//===- KELScriptHeap.cpp - One sandboxed script engine heap ---------------===//
#include "KELScriptHeap.h"

#include "KELRegularFile.h"

#include "KELScriptText.h"
#include "duktape.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

using Clock = std::chrono::steady_clock;

extern "C" void KELScriptRequestInterrupt(duk_context *ctx);

struct KELScriptHeap::Budget {
  duk_context *heap = nullptr;
  std::size_t limit = 0;
  std::size_t used = 0;
  bool armed = false; ///< a call is running
  Clock::time_point deadline;
  bool timedOut = false;
  bool exhausted = false; ///< the memory limit stopped the running call
  bool refused = false;   ///< an allocation was refused during the running call
  int refusalsInARow = 0;
  std::size_t smallestRefused = 0;
  unsigned allocationsSinceClock = 0;

  bool IsPastDeadline() {
    if (armed && !timedOut && Clock::now() >= deadline)
      timedOut = true;
    return timedOut;
  }
  bool MustStop() { return exhausted || IsPastDeadline(); }
  void StopSoon() {
    if (heap)
      KELScriptRequestInterrupt(heap);
  }
  // The engine retries a refused allocation after collecting garbage; a
  // second refusal before an allocation of that size succeeds means the call
  // itself holds the memory. The collector's own small allocations between
  // the tries do not count as a success.
  void NoteRefusal(std::size_t size) {
    refused = true;
    if (refusalsInARow == 0 || size < smallestRefused)
      smallestRefused = size;
    if (++refusalsInARow >= 2 && armed && !exhausted) {
      exhausted = true;
      StopSoon();
    }
  }
  void NoteSuccess(std::size_t size) {
    if (refusalsInARow > 0 && size >= smallestRefused)
      refusalsInARow = 0;
  }
  // Native work between instructions (collections, joins of long arrays) can
  // run long without reaching a check: the clock is also read at every large
  // allocation and every so many small ones, and past the deadline no large
  // block is allocated, which ends such work too. Small blocks stay allowed:
  // the stop itself is an error object, thrown again at every handler the
  // call unwinds through, and each refused allocation would first cost the
  // engine its full collections, over a stack as deep as the call's.
  bool AllowsAllocation(std::size_t size) {
    if (!armed)
      return true;
    if (size >= LargeBlock || ++allocationsSinceClock >= 256) {
      allocationsSinceClock = 0;
      if (!timedOut && IsPastDeadline())
        StopSoon();
    }
    return !timedOut || size < LargeBlock;
  }
  static constexpr std::size_t LargeBlock = 4096;
};

// Called by the engine between instructions. Once a limit is reached it keeps
// answering yes, so the stop cannot be caught and the loop resumed.
extern "C" duk_bool_t KELScriptExecTimeoutCheck(void *udata) {
  return udata && static_cast<KELScriptHeap::Budget *>(udata)->MustStop() ? 1 : 0;
}

namespace {
// Every block carries its size ahead of it, so frees and reallocations keep
// the count of bytes held exact.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

KELScriptHeap::Budget &BudgetOf(void *udata) { return *static_cast<KELScriptHeap::Budget *>(udata); }

std::size_t &BlockSize(void *payload) {
  return *reinterpret_cast<std::size_t *>(static_cast<char *>(payload) - kBlockHeader);
}

bool Affords(KELScriptHeap::Budget &budget, std::size_t more) {
  if (budget.exhausted || !budget.AllowsAllocation(more) || more > budget.limit || budget.used > budget.limit - more) {
    budget.NoteRefusal(more);
    return false;
  }
  budget.NoteSuccess(more);
  return true;
}

void *Allocate(void *udata, duk_size_t size) {
  KELScriptHeap::Budget &budget = BudgetOf(udata);
  std::size_t more = size > budget.limit ? budget.limit + 1 : size + kBlockHeader; // no wrap-around
  if (!Affords(budget, more))
    return nullptr;
  auto *block = static_cast<char *>(std::malloc(size + kBlockHeader));
  if (!block)
    return nullptr;
  budget.used += size + kBlockHeader;
  *reinterpret_cast<std::size_t *>(block) = size;
  return block + kBlockHeader;
}

void Free(void *udata, void *payload) {
  if (!payload)
    return;
  BudgetOf(udata).used -= BlockSize(payload) + kBlockHeader;
  std::free(static_cast<char *>(payload) - kBlockHeader);
}

void *Reallocate(void *udata, void *payload, duk_size_t size) {
  if (!payload)
    return Allocate(udata, size);
  if (size == 0) {
    Free(udata, payload);
    return nullptr;
  }
  KELScriptHeap::Budget &budget = BudgetOf(udata);
  std::size_t old = BlockSize(payload);
  if (size > old && !Affords(budget, size - old))
    return nullptr;
  auto *block = static_cast<char *>(std::realloc(static_cast<char *>(payload) - kBlockHeader, size + kBlockHeader));
  if (!block)
    return nullptr;
  budget.used = budget.used - old + size;
  *reinterpret_cast<std::size_t *>(block) = size;
  return block + kBlockHeader;
}

// A fatal error is an error outside every protected call; all our calls are
// protected, so this is a fault of ours, and the engine cannot go on.
void Fatal(void *, const char *message) {
  std::printf("Script engine failure: %s\n", message ? message : "");
  std::fflush(stdout);
  std::abort();
}

// The globals a library keeps: the standard language objects and functions.
constexpr const char *kAllowedGlobals[] = {
    "Object",      "Function",
    "Array",       "String",
    "Boolean",     "Number",
    "Math",        "JSON",
    "Date",        "RegExp",
    "Error",       "EvalError",
    "RangeError",  "ReferenceError",
    "SyntaxError", "TypeError",
    "URIError",    "NaN",
    "Infinity",    "undefined",
    "parseInt",    "parseFloat",
    "isNaN",       "isFinite",
    "decodeURI",   "decodeURIComponent",
    "encodeURI",   "encodeURIComponent",
    "escape",      "unescape",
    "globalThis",
};

bool IsAllowedGlobal(const char *name) {
  for (const char *allowed : kAllowedGlobals)
    if (std::strcmp(name, allowed) == 0)
      return true;
  return false;
}

// The functions below run inside protected calls: the engine leaves them by
// a long jump on any error, so they keep no object with a destructor alive
// across an engine call.

duk_ret_t NewThreadInStash(duk_context *context, void *udata) {
  auto *out = static_cast<std::pair<const char *, duk_context *> *>(udata);
  duk_push_heap_stash(context);
  duk_push_thread_new_globalenv(context);
  out->second = duk_get_context(context, -1);
  duk_put_prop_string(context, -2, out->first);
  return 0;
}

duk_ret_t DeleteFromStash(duk_context *context, void *udata) {
  duk_push_heap_stash(context);
  duk_del_prop_string(context, -1, static_cast<const char *>(udata));
  return 0;
}

struct LoadFrame {
  const std::string *source;
  const char *fileName;
};

duk_ret_t SandboxAndLoad(duk_context *context, void *udata) {
  auto *frame = static_cast<LoadFrame *>(udata);
  duk_push_global_object(context);
  duk_enum(context, -1, DUK_ENUM_OWN_PROPERTIES_ONLY | DUK_ENUM_INCLUDE_NONENUMERABLE);
  while (duk_next(context, -1, 0)) {
    const char *name = duk_get_string(context, -1);
    if (!name || !IsAllowedGlobal(name))
      duk_del_prop(context, -3);
    else
      duk_pop(context);
  }
  duk_pop_2(context);
  duk_push_lstring(context, frame->source->data(), frame->source->size());
  duk_push_string(context, frame->fileName);
  duk_compile(context, 0);
  duk_call(context, 0);
  return 0;
}

// Texts of one call, already in the engine's form.
struct CallTexts {
  std::string library;
  std::string resourceFile;
  std::string text;
  std::vector<std::string> arguments;
};

struct CallFrame {
  const char *function;
  const CallTexts *texts;
  bool wantList;
  KELScriptHeap::Budget *budget;
  std::vector<std::string> *values; ///< in the engine's form
  std::size_t resultBytes = 0;
  bool functionMissing = false;
};

constexpr std::size_t kTextOverhead = sizeof(std::string);

void PushText(duk_context *context, const std::string &text) { duk_push_lstring(context, text.data(), text.size()); }

void TakeText(duk_context *context, CallFrame &frame) {
  if (frame.budget->MustStop())
    duk_error(context, DUK_ERR_RANGE_ERROR, "execution stopped");
  duk_size_t length = 0;
  const char *text = duk_is_null_or_undefined(context, -1) ? "" : duk_to_lstring(context, -1, &length);
  frame.resultBytes += length + kTextOverhead;
  if (frame.resultBytes > frame.budget->limit) {
    frame.budget->exhausted = true;
    duk_error(context, DUK_ERR_RANGE_ERROR, "result too large");
  }
  frame.values->emplace_back(text, length);
}

duk_ret_t CallLibraryFunction(duk_context *context, void *udata) {
  auto *frame = static_cast<CallFrame *>(udata);
  const CallTexts &texts = *frame->texts;
  duk_push_global_object(context);
  if (!duk_get_prop_string(context, -1, frame->function) || !duk_is_callable(context, -1)) {
    frame->functionMissing = true;
    return 0;
  }
  duk_push_object(context);
  PushText(context, texts.library);
  duk_put_prop_string(context, -2, "library");
  PushText(context, texts.resourceFile);
  duk_put_prop_string(context, -2, "resourceFile");
  PushText(context, texts.text);
  duk_put_prop_string(context, -2, "text");
  duk_freeze(context, -1);
  for (const std::string &argument : texts.arguments)
    PushText(context, argument);
  duk_call_method(context, static_cast<duk_idx_t>(texts.arguments.size()));
  if (duk_is_null_or_undefined(context, -1))
    return 0;
  if (!frame->wantList || !duk_is_array(context, -1)) {
    TakeText(context, *frame);
    return 0;
  }
  duk_size_t count = duk_get_length(context, -1);
  for (duk_size_t i = 0; i < count; ++i) {
    duk_get_prop_index(context, -1, static_cast<duk_uarridx_t>(i));
    TakeText(context, *frame);
    duk_pop(context);
  }
  return 0;
}

struct FailureFrame {
  int line = 0;
  std::string text;
};

duk_ret_t ReadError(duk_context *context, void *udata) {
  auto *frame = static_cast<FailureFrame *>(udata);
  if (duk_is_object(context, -1)) {
    duk_get_prop_string(context, -1, "lineNumber");
    frame->line = duk_is_number(context, -1) ? static_cast<int>(duk_get_int(context, -1)) : 0;
    duk_pop(context);
  }
  duk_dup(context, -1);
  const char *text = duk_to_string(context, -1);
  frame->text = text;
  return 0;
}
} // namespace

KELScriptHeap::KELScriptHeap(const KELScriptLimits &limits) : _limits(limits), _budget(std::make_unique<Budget>()) {
  _budget->limit = limits.memoryLimitBytes;
}

KELScriptHeap::~KELScriptHeap() {
  if (_context)
    duk_destroy_heap(_context);
}

std::unique_ptr<KELScriptHeap> KELScriptHeap::Create(const KELScriptLimits &limits, KELString &message) {
  std::unique_ptr<KELScriptHeap> heap(new KELScriptHeap(limits));
  heap->_context = duk_create_heap(Allocate, Reallocate, Free, heap->_budget.get(), Fatal);
  heap->_budget->heap = heap->_context;
  if (!heap->_context) {
    message = KELString::Format("The script engine cannot start within %zu bytes of memory", limits.memoryLimitBytes);
    return nullptr;
  }
  return heap;
}

KELScriptHeap::Result KELScriptHeap::Run(const Call &call) {
  Result result;
  _budget->exhausted = false;
  _budget->refused = false;
  _budget->refusalsInARow = 0;
  _budget->timedOut = false;
  _budget->deadline = Clock::now() + std::chrono::milliseconds(_limits.timeLimitMs);
  _budget->armed = true;
  if (duk_hthread *library = LibraryContext(call, result))
    CallFunction(library, call, result);
  _budget->armed = false;
  return result;
}

duk_hthread *KELScriptHeap::LibraryContext(const Call &call, Result &result) {
  auto known = _libraries.find(call.library.Str());
  if (known != _libraries.end())
    return known->second;

  std::error_code error;
  auto size = std::filesystem::file_size(call.libraryFile, error);
  if (!error && size > _limits.memoryLimitBytes) {
    result.outcome = Outcome::Failed;
    result.message =
        KELString::Format("Script library '%s' is larger than the memory limit of %zu bytes: %s",
                          call.library.ConvertToChar(), _limits.memoryLimitBytes, call.libraryFile.string().c_str());
    return nullptr;
  }
  std::string source;
  KELString cause;
  if (FAILED(KELRegularFile::Read(KELString(call.libraryFile.string()), source, cause, _limits.memoryLimitBytes))) {
    result.outcome = Outcome::Failed;
    result.message = KELString::Format("Script library '%s' not found: %s: %s", call.library.ConvertToChar(),
                                       call.libraryFile.string().c_str(), cause.ConvertToChar());
    return nullptr;
  }

  duk_hthread *library = NewLibraryThread(call.library);
  if (!library) {
    result.outcome = Outcome::Stopped;
    result.message =
        KELString::Format("Script stopped in library '%s', function '%s': over the memory limit of %zu bytes",
                          call.library.ConvertToChar(), call.function.ConvertToChar(), _limits.memoryLimitBytes);
    return nullptr;
  }
  std::string fileName = call.libraryFile.filename().string();
  LoadFrame frame{&source, fileName.c_str()};
  if (duk_safe_call(library, SandboxAndLoad, &frame, 0, 1) != DUK_EXEC_SUCCESS) {
    DescribeFailure(library, call, result);
    duk_pop(library);
    ForgetLibrary(call.library);
    return nullptr;
  }
  duk_pop(library);
  _libraries[call.library.Str()] = library;
  return library;
}

// The stash keys of libraries carry a prefix, so that no library name can
// stand for a property with a meaning of its own ("__proto__").
std::string KELScriptHeap::StashKey(const KELString &library) { return "library:" + library.Str(); }

duk_hthread *KELScriptHeap::NewLibraryThread(const KELString &library) {
  std::string key = StashKey(library);
  std::pair<const char *, duk_context *> out{key.c_str(), nullptr};
  duk_int_t status = duk_safe_call(_context, NewThreadInStash, &out, 0, 1);
  duk_pop(_context);
  return status == DUK_EXEC_SUCCESS ? out.second : nullptr;
}

void KELScriptHeap::ForgetLibrary(const KELString &library) {
  _libraries.erase(library.Str());
  std::string key = StashKey(library);
  duk_safe_call(_context, DeleteFromStash, key.data(), 0, 1);
  duk_pop(_context);
}

void KELScriptHeap::CallFunction(duk_hthread *context, const Call &call, Result &result) {
  CallTexts texts{KELScriptText::ToEngine(call.library.View()),
                  KELScriptText::ToEngine(call.resourceFile.View()),
                  KELScriptText::ToEngine(call.text.ConvertToUTF8()),
                  {}};
  for (const std::string &argument : call.arguments)
    texts.arguments.push_back(KELScriptText::ToEngine(argument));
  std::vector<std::string> values;
  CallFrame frame{call.function.ConvertToChar(), &texts, call.wantList, _budget.get(), &values};
  duk_int_t status = duk_safe_call(context, CallLibraryFunction, &frame, 0, 1);
  if (status != DUK_EXEC_SUCCESS) {
    DescribeFailure(context, call, result);
  } else if (frame.functionMissing) {
    result.outcome = Outcome::Failed;
    result.message = KELString::Format("Script function '%s' not found in library '%s'", call.function.ConvertToChar(),
                                       call.library.ConvertToChar());
  } else {
    for (const std::string &value : values)
      result.values.push_back(KELScriptText::FromEngine(value));
  }
  duk_pop(context);
}

void KELScriptHeap::DescribeFailure(duk_hthread *context, const Call &call, Result &result) {
  const char *library = call.library.ConvertToChar();
  const char *function = call.function.ConvertToChar();
  FailureFrame failure;
  // A refused allocation that ends the call is the memory limit too, even
  // when the collector's allocations in between hid the second refusal.
  bool overMemory = _budget->exhausted || _budget->refused;
  bool described =
      !_budget->timedOut && !overMemory && duk_safe_call(context, ReadError, &failure, 1, 1) == DUK_EXEC_SUCCESS;
  // Reading the error may itself run script code and so meet a limit.
  if (_budget->timedOut) {
    result.outcome = Outcome::Stopped;
    result.message = KELString::Format("Script stopped in library '%s', function '%s': it ran longer than %d ms",
                                       library, function, _limits.timeLimitMs);
  } else if (overMemory) {
    result.outcome = Outcome::Stopped;
    result.message =
        KELString::Format("Script stopped in library '%s', function '%s': over the memory limit of %zu bytes", library,
                          function, _limits.memoryLimitBytes);
  } else if (!described) {
    result.outcome = Outcome::Failed;
    result.message =
        KELString::Format("Script error in library '%s', function '%s': the error cannot be read", library, function);
  } else if (failure.line > 0) {
    result.outcome = Outcome::Failed;
    result.line = failure.line;
    result.message = KELString::Format("Script error in library '%s', function '%s', line %d: %s", library, function,
                                       failure.line, KELScriptText::FromEngine(failure.text).c_str());
  } else {
    result.outcome = Outcome::Failed;
    result.message = KELString::Format("Script error in library '%s', function '%s': %s", library, function,
                                       KELScriptText::FromEngine(failure.text).c_str());
  }
}
