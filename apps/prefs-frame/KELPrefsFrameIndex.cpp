//===- KELPrefsFrameIndex.cpp - The host writes and checks the search index -===//
#include "KELPrefsFrameIndex.h"

#include "KELCAfrComponentServices.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELInteractiveApplication.h"
#include "KELPrefsFrameLanguages.h"
#include "KELPrefsFrameLibrary.h"
#include "KELPrefsFrameSession.h"
#include "KELSmartPtr.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {
namespace fs = std::filesystem;

using NodeProgress = void (*)(const char *nodePath);
using Report = void (*)(const char *line);
using WriteIndex = int (*)(NodeProgress);
using CheckIndex = int (*)(NodeProgress, Report);

// Borrowed from the string IndexLanguage was given, so it is good only while that string lives.
// The callbacks below are plain functions without a context argument and read the language here.
const char *currentLanguage = "";

void ShowNode(const char *nodePath) { std::fprintf(stderr, "prefs-frame: %s: %s\n", currentLanguage, nodePath); }

void ReportUnfound(const char *line) {
  std::printf("prefs-frame: %s: %s is not found by searching for it\n", currentLanguage, line);
}

/// The library is opened with its symbols global, so its entry points are
/// found without its handle.
template <typename Function> Function EntryPoint(const char *name) {
  // Null when no loaded library exports the name, so the library has to be loaded before this is
  // called.
  return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}

/// Makes `language` the language of everything read from now on.
void UseLanguage(const std::string &language) {
  ::setenv("KELUILanguage", language.c_str(), 1);
  // The caches are dropped after the variable is set; the other way round, a read in between could
  // keep the previous language's values.
  KELEnvironment::ForgetKeptValues();
  KELCatalogPath::ForgetConfiguration();
  KELCAfrComponentServices::ForgetParsedFiles();
}

// An explicit output wins, then a non-empty KELUserSettingPath, then the settings folder. Once Run
// has set that variable, a call without an output returns the absolute folder Run stored there.
std::string IndexFolder(const KELPrefsFrameIndexRequest &request) {
  if (!request.output.empty())
    return request.output;
  if (const char *kept = std::getenv("KELUserSettingPath"); kept && *kept)
    return kept;
  return request.userSettings;
}

/// Writes (and checks) the index of one language; the process's exit code for it.
int IndexLanguage(const KELPrefsFrameRun &run, const KELPrefsFrameIndexRequest &request, const std::string &language) {
  UseLanguage(language);
  currentLanguage = language.c_str();
  KELPrefsFrameLibrary library;
  // Declared after the library it refers to, so it is destroyed first on every return path.
  KELPrefsFrameSession session(library, nullptr);
  std::string error;
  if (!library.Load(run.library, error)) {
    std::fprintf(stderr, "prefs-frame: %s\n", error.c_str());
    return 2;
  }
  const auto write = EntryPoint<WriteIndex>("KELAfrWriteSearchIndex");
  const auto check = EntryPoint<CheckIndex>("KELAfrCheckSearchIndex");
  if (!write || !check) {
    std::fprintf(stderr, "prefs-frame: %s does not export the search index entry points\n", run.library.c_str());
    return 2;
  }
  if (!session.Open(run.path)["open"].get<bool>()) {
    std::fprintf(stderr, "prefs-frame: the Preferences window did not open\n");
    return 2;
  }
  // Node by node progress is shown only when standard error is a terminal; otherwise the library
  // gets a null callback.
  const NodeProgress progress = ::isatty(STDERR_FILENO) ? ShowNode : nullptr;
  int code = 0;
  if (request.check) {
    const int unfound = check(progress, ReportUnfound);
    // A negative result is a failure and gives 2; a positive one counts the titles not found, so 3
    // gives 1; zero gives 0.
    code = unfound < 0 ? 2 : unfound > 0 ? 1 : 0;
  } else {
    code = write(progress) == 0 ? 0 : 2;
  }
  session.Shutdown();
  // Code 1 takes the success line: the missing titles were already listed through ReportUnfound,
  // and only 2 stands for an index that was not written.
  if (code == 2)
    std::fprintf(stderr, "prefs-frame: %s: the search index could not be written into %s\n", language.c_str(),
                 IndexFolder(request).c_str());
  else
    std::printf("prefs-frame: %s: search index written into %s\n", language.c_str(), IndexFolder(request).c_str());
  return code;
}
} // namespace

std::vector<std::string> KELPrefsFrameIndex::LanguagesOf(const std::string &catalogFolders) {
  return KELPrefsFrameLanguages::Held(catalogFolders);
}

int KELPrefsFrameIndex::Run(const KELPrefsFrameRun &run, const KELPrefsFrameIndexRequest &request) {
  // Worked out before KELUserSettingPath is overwritten below, while the variable still has the
  // caller's value.
  const std::string folder = IndexFolder(request);
  if (folder.empty()) {
    std::fprintf(stderr, "prefs-frame: index: no folder to write the index into (give --output or --settings)\n");
    return 2;
  }
  std::error_code ignored;
  // The error code overload returns instead of throwing, and a folder that already exists is no
  // error. The absolute form then goes into the environment, so later readers do not depend on the
  // working directory.
  fs::create_directories(folder, ignored);
  ::setenv("KELUserSettingPath", fs::absolute(folder).lexically_normal().string().c_str(), 1);
  std::vector<std::string> languages;
  const char *chosen = std::getenv("KELUILanguage");
  // A check covers every language the catalogs hold, even without allLanguages, and ignores the
  // chosen one. Otherwise `chosen` is copied into the list here, before UseLanguage calls setenv,
  // which may invalidate the pointer getenv returned.
  if (request.allLanguages || request.check)
    languages = LanguagesOf(KELEnvironment::GetOrEmpty("KELMsgCatalogPath").Str());
  else
    languages.push_back(chosen && *chosen ? chosen : "English");
  if (languages.empty()) {
    std::fprintf(stderr, "prefs-frame: index: the catalog folders hold no language\n");
    return 2;
  }
  KELSmartPtr<KELInteractiveApplication> application =
      KELSmartPtr<KELInteractiveApplication>::Adopt(new KELInteractiveApplication("prefs-frame"));
  // Set before the first language is loaded and cleared before `application` releases its
  // reference on return, so the main application pointer is not left dangling.
  KELApplication::SetMainApplication(application.Get());
  int code = 0;
  // A failing language does not stop the others, and the worst code is kept: 0, 2 and 1 give 2.
  for (const std::string &language : languages)
    code = std::max(code, IndexLanguage(run, request, language));
  KELApplication::SetMainApplication(nullptr);
  return code;
}
