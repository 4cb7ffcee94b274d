//===- KELCAfrMePreferencesECMASUniverse.cpp - Scripts of preferences -----===//
#include "KELCAfrMePreferencesECMASUniverse.h"

#include "KELScriptHeap.h"
#include "KELScriptLibraryLocator.h"

#include <cstdio>

// Runs script library functions for preference controls through one engine object shared by the
// process. Both value getters go through Run, which takes the waiting arguments, checks the names,
// makes the heap if there is none and hands the call to it. Failures pass through Refuse, which
// tells the message and keeps it with the ending and line. Arguments must be set anew before each
// call that needs them.
KEL_IMPLEMENT_CLASS(KELCAfrMePreferencesECMASUniverse, KELBaseUnknown, "ApplicationFrame")

namespace {
KELCAfrMePreferencesECMASUniverse *&TheUniverse() {
  static KELCAfrMePreferencesECMASUniverse *universe = nullptr;
  return universe;
}

// Kept outside the engine, so a sink can be set before the engine is made and stays in place after
// it goes.
std::function<void(const KELString &)> &TheSink() {
  static std::function<void(const KELString &)> sink;
  return sink;
}
} // namespace

KELCAfrMePreferencesECMASUniverse *KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(int create) {
  KELCAfrMePreferencesECMASUniverse *&universe = TheUniverse();
  if (!universe && create)
    universe = new KELCAfrMePreferencesECMASUniverse();
  return universe;
}

KELCAfrMePreferencesECMASUniverse::KELCAfrMePreferencesECMASUniverse() : _limits(KELScriptLimits::FromEnvironment()) {}

KELCAfrMePreferencesECMASUniverse::~KELCAfrMePreferencesECMASUniverse() {
  // Clearing the pointer lets a later request make a new engine instead of returning the destroyed
  // one.
  if (TheUniverse() == this)
    TheUniverse() = nullptr;
}

void KELCAfrMePreferencesECMASUniverse::SetMessageSink(std::function<void(const KELString &)> sink) {
  TheSink() = std::move(sink);
}

void KELCAfrMePreferencesECMASUniverse::Tell(const KELString &line) {
  if (TheSink())
    TheSink()(line);
  else
    std::printf("%s\n", line.ConvertToChar());
}

void KELCAfrMePreferencesECMASUniverse::SetLimits(const KELScriptLimits &limits) {
  _limits = limits;
  // The heap was made with the old limits; the next call creates one with the new limits and loads
  // its libraries again.
  _heap.reset();
}

KELUnicodeString KELCAfrMePreferencesECMASUniverse::GetControlValueFromJS(const KELString &library,
                                                                          const KELString &resourceFile,
                                                                          const KELString &function,
                                                                          const KELUnicodeString &text) {
  std::vector<std::string> values;
  // A successful call can still give no values, when the function returned undefined or null.
  if (!Run(library, resourceFile, function, text, false, values) || values.empty())
    return {};
  return KELUnicodeString(std::string_view(values.front()));
}

KELListValKELUnicodeString KELCAfrMePreferencesECMASUniverse::GetControlValuesFromJS(const KELString &library,
                                                                                     const KELString &resourceFile,
                                                                                     const KELString &function,
                                                                                     const KELUnicodeString &text) {
  std::vector<std::string> values;
  KELListValKELUnicodeString texts;
  // A null array element arrives as an empty text, so positions match the array. A failure also
  // gives an empty list; GetLastEnding tells the two apart.
  if (Run(library, resourceFile, function, text, true, values))
    for (const std::string &value : values)
      texts.Append(KELUnicodeString(std::string_view(value)));
  return texts;
}

bool KELCAfrMePreferencesECMASUniverse::Run(const KELString &library, const KELString &resourceFile,
                                            const KELString &function, const KELUnicodeString &text, bool wantList,
                                            std::vector<std::string> &values) {
  // The arguments belong to this call alone, whatever becomes of it.
  KELScriptHeap::Call call{library, {}, function, resourceFile, text, {}, wantList};
  for (const KELUnicodeString &argument : _arguments)
    call.arguments.push_back(argument.ConvertToUTF8());
  _arguments.RemoveAll();
  // Reset before any check, so a success leaves nothing of an earlier failure; Refuse fills these
  // in again.
  _lastMessage = KELString();
  _lastEnding = Ending::Returned;
  _lastLine = 0;

  if (library.IsEmpty())
    return Refuse(KELString::Format("Script library name is empty for function '%s'", function.ConvertToChar()));
  // Checked before LibraryFile is asked for a path made from this name.
  if (!KELScriptLibraryLocator::IsAcceptableName(library))
    return Refuse(KELString::Format("Script library '%s' is refused: a library is named by a plain file name",
                                    library.ConvertToChar()));
  if (function.IsEmpty())
    return Refuse(KELString::Format("Script function name is empty for library '%s'", library.ConvertToChar()));
  if (!_heap) {
    KELString message;
    _heap = KELScriptHeap::Create(_limits, message);
    // Counted as Stopped rather than Failed, because the heap could not start within the memory
    // limit.
    if (!_heap)
      return Refuse(message, Ending::Stopped);
  }
  // A library already loaded needs no path, so its calls go on with `libraryFile` empty.
  if (!_heap->HasLibrary(library)) {
    call.libraryFile = KELScriptLibraryLocator::LibraryFile(library);
    if (call.libraryFile.empty())
      return Refuse(KELString::Format("Script library '%s' not found: the installation root is not set",
                                      library.ConvertToChar()));
  }
  KELScriptHeap::Result result = _heap->Run(call);
  // Only a stopped call costs the heap and its loaded libraries; after a script error or a missing
  // function both are kept.
  if (result.outcome == KELScriptHeap::Outcome::Stopped)
    _heap.reset();
  if (result.outcome != KELScriptHeap::Outcome::Done)
    return Refuse(result.message, result.outcome == KELScriptHeap::Outcome::Stopped ? Ending::Stopped : Ending::Failed,
                  result.line);
  values = std::move(result.values);
  return true;
}

bool KELCAfrMePreferencesECMASUniverse::Refuse(KELString message, Ending ending, int line) {
  // Told before the move below, which may leave `message` empty.
  Tell(message);
  _lastMessage = std::move(message);
  _lastEnding = ending;
  _lastLine = line;
  return false;
}
