//===- KELPrefsFrameSearchCommand.cpp - The host's search command ---------===//
#include "KELPrefsFrameSearchCommand.h"

#include "KELInteractiveApplication.h"
#include "KELPrefsFrameLibrary.h"
#include "KELSmartPtr.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <unistd.h>

namespace {
/// Sends what is written to standard output to standard error while it lives.
class StdoutToStderr {
public:
  StdoutToStderr() {
    // Text already buffered belongs to the real standard output and must leave before the
    // descriptor changes.
    std::fflush(stdout);
    // The switch is made on the descriptor, so it also catches output that bypasses stdio. If dup
    // fails, nothing is redirected and the destructor has nothing to restore.
    _saved = ::dup(STDOUT_FILENO);
    if (_saved >= 0)
      ::dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  ~StdoutToStderr() {
    // What was buffered in the meantime must go out while the descriptor still leads to standard
    // error, or it would end up in the result.
    std::fflush(stdout);
    if (_saved >= 0) {
      ::dup2(_saved, STDOUT_FILENO);
      ::close(_saved);
    }
  }
  // A copy would restore and close the same saved descriptor a second time.
  StdoutToStderr(const StdoutToStderr &) = delete;
  StdoutToStderr &operator=(const StdoutToStderr &) = delete;

private:
  int _saved = -1;
};

nlohmann::json ToJson(const KELListValKELUnicodeString &paths) {
  nlohmann::json list = nlohmann::json::array();
  for (const KELUnicodeString &path : paths)
    list.push_back(path.ConvertToUTF8());
  return list;
}

// Keeps the first occurrence of each path and with it the result order: A, B, A becomes A, B.
KELListValKELUnicodeString EachOnce(const KELListValKELUnicodeString &paths) {
  KELListValKELUnicodeString once;
  for (const KELUnicodeString &path : paths)
    if (!once.Locate(path))
      once.Append(path);
  return once;
}

/// Opens the window and searches `text`; false with a message when it cannot.
bool OpenAndSearch(KELPrefsFrameLibrary &library, const KELPrefsFrameRun &run, const std::string &text,
                   KELListValKELUnicodeString &results) {
  // Covers the early returns too, and ends with this function, before Run prints the result.
  StdoutToStderr traces;
  std::string error;
  if (!library.Load(run.library, error)) {
    std::fprintf(stderr, "prefs-frame: %s\n", error.c_str());
    return false;
  }
  // Only a negative status is a failure; a positive one still counts as an open window.
  if (long status = library.Build(KELString(run.path)); status < 0) {
    std::fprintf(stderr, "prefs-frame: the Preferences window did not open (status %ld)\n", status);
    return false;
  }
  // An empty result list is no failure here: the call must succeed and the search state must be 1,
  // whatever was found.
  if (!library.Search(KELUnicodeString(std::string_view(text)), results) || library.SearchState() != 1) {
    std::fprintf(stderr, "prefs-frame: no search index file was found for the language of the installation\n");
    return false;
  }
  return true;
}
} // namespace

int KELPrefsFrameSearchCommand::Run(const KELPrefsFrameRun &run, const std::string &text, bool json) {
  KELSmartPtr<KELInteractiveApplication> application =
      KELSmartPtr<KELInteractiveApplication>::Adopt(new KELInteractiveApplication("prefs-frame"));
  // The application is registered before the library loads and unregistered only after Destroy.
  // Being declared first, it also outlives the library object.
  KELApplication::SetMainApplication(application.Get());
  KELPrefsFrameLibrary library;
  KELListValKELUnicodeString results;
  int code = 2;
  if (OpenAndSearch(library, run, text, results)) {
    code = 0;
    KELListValKELUnicodeString paths = EachOnce(results);
    if (json) {
      KELListValKELUnicodeString pages, groups, items;
      // The hits are written as the library gives them, without EachOnce, so a path listed once
      // under "paths" may occur several times here.
      library.SearchHits(pages, groups, items);
      // The text as the library saw it: invalid UTF-8 of the command line is replaced.
      nlohmann::json out{{"text", KELUnicodeString(std::string_view(text)).ConvertToUTF8()},
                         {"paths", ToJson(paths)},
                         {"hits", {{"pages", ToJson(pages)}, {"groups", ToJson(groups)}, {"items", ToJson(items)}}}};
      std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    } else {
      for (const KELUnicodeString &path : paths)
        std::printf("%s\n", path.CStr());
    }
  }
  {
    // Destroy runs after a failed search as well. The redirection first flushes the result printed
    // above, so only the traces of closing go to standard error.
    StdoutToStderr traces;
    library.Destroy();
  }
  KELApplication::SetMainApplication(nullptr);
  return code;
}
