//===- main.cpp - The application frame of the Preferences window ---------===//
#include "KELCAfrMePreferencesECMASUniverse.h"
#include "KELPrefsFrameHost.h"
#include "KELPrefsFrameIndex.h"
#include "KELPrefsFrameLog.h"
#include "KELPrefsFrameNotices.h"
#include "KELPrefsFrameOptions.h"
#include "KELPrefsFrameSearchCommand.h"
#include "KELSettingStore.h"

#include <CLI/CLI.hpp>
#include <openssl/ssl.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <vector>

namespace {
// The system's HTTP library is built with a TLS layer and starts that layer
// when it is loaded, reading the layer's error texts and configuration file:
// some 1 MB of the host's memory, though the host serves plain HTTP on the
// loopback address only and never calls the layer. Run before the start-up
// code of every library, this tells the layer that neither is wanted, and
// its start becomes a no-op.
void SkipTlsStart(int, char **, char **) {
  OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_NO_LOAD_CONFIG,
                   nullptr);
}
__attribute__((section(".preinit_array"), used)) void (*const skipTlsStart)(int, char **, char **) = &SkipTlsStart;

// What CLI11 reports of a run without a subcommand says nothing of the word
// that was typed in its place: the error names it.
int ReportUnknown(const std::vector<std::string> &extras) {
  const std::string &word = extras.front();
  KELPrefsFrameNotices::Tell(!word.empty() && word[0] == '-' ? "Notice.UnknownOption" : "Notice.UnknownSubcommand",
                             {word});
  return 2;
}

// The host's notices are in the language asked for, else in the one the
// environment gives the platform.
void TellInLanguage(const std::string &language) {
  const char *environment = std::getenv("KELUILanguage");
  std::string chosen = language;
  if (chosen.empty())
    chosen = environment && *environment ? environment : "English";
  KELPrefsFrameNotices::Use(KELPrefsFrameNotices::BuiltInFolder(), chosen);
}
} // namespace

int main(int argc, char **argv) {
  // The window's work runs on one thread; the server's threads only hand the
  // requests over and write the answers. With one allocation arena what one
  // thread frees serves the next, where an arena per thread would each keep
  // its own free memory (9 MB on a window of 1,000 pages).
  mallopt(M_ARENA_MAX, 1);
  // Each line is out as soon as it is written, also on a pipe and before a kill.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::setvbuf(stderr, nullptr, _IOLBF, 0);
  CLI::App app{"The application frame of the Preferences window: serves the window in the browser on the "
               "loopback address, or plays a recorded session back headless"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("prefs-frame ") + KEL_PREFS_FRAME_VERSION);
  KELPrefsFrameOptions options;
  options.library = KEL_PREFS_FRAME_LIBRARY;
  options.AddTo(app);
  KELPrefsFrameRun run;
  run.webFolder = KEL_PREFS_FRAME_WEB_FOLDER;
  run.fontFolder = "/usr/share/fonts/truetype/dejavu";
  app.add_option("--path", run.path, "Tree path the window opens on (default: the last active page)");
  bool verbose = false;
  app.add_flag("--verbose", verbose, "Print the host's log (kept in the user's state folder) on standard error");

  CLI::App *serve = app.add_subcommand("serve", "Serve the window in the browser; prints its URL");
  serve->add_option("--port", run.port, "Port on 127.0.0.1 (default: a free one)")->check(CLI::Range(0, 65535));
  serve->add_option("--record", run.record, "Capture every action delivered to the window into this record file");
  serve->add_option("--capture-dir", run.captureFolder,
                    "Folder the checkpoints of the capture go to (default: the record file's folder)");
  serve->add_option("--web", run.webFolder, "Folder of the web front end")->check(CLI::ExistingDirectory);
  serve->add_flag("--light-document", run.lightDocument,
                  "Open the window in a light document: a document frame with its viewer beside the window");
  serve->add_option("--fonts", run.fontFolder, "Folder of the DejaVu fonts")->check(CLI::ExistingDirectory);

  std::string replayFile;
  CLI::App *replay = app.add_subcommand("replay", "Play a record file back headless; exits with the replay's code");
  replay->add_option("FILE", replayFile, "The record file")->required()->check(CLI::ExistingFile);
  replay
      ->add_option("--capture-dir", run.captureFolder,
                   "Folder of the checkpoints of the capture (default: the record file's folder)")
      ->check(CLI::ExistingDirectory);
  replay->add_option("--replay-dir", run.replayFolder,
                     "Folder the checkpoints of the replay are written to (default: the capture folder)");

  std::string dumpFile;
  CLI::App *dump = app.add_subcommand("dump", "Write the command dump of the last active page");
  dump->add_option("FILE", dumpFile, "The dump file written")->required();

  CLI::App *snapshot = app.add_subcommand("snapshot", "Build the window and print its JSON snapshot");

  std::string searchText;
  bool searchJson = false;
  CLI::App *search =
      app.add_subcommand("search", "Search the index as the window does; prints the result's system paths");
  search->add_option("TEXT", searchText, "The text searched for")->required()->check([](const std::string &text) {
    return text.find_first_not_of(" \t") == std::string::npos ? "TEXT is blank" : "";
  });
  search->add_flag("--json", searchJson, "Print the paths and the hits by kind as JSON");
  KELPrefsFrameIndexRequest indexRequest;
  CLI::App *index = app.add_subcommand("index", "Write the search index of the installation for the chosen language");
  index->add_option("--output", indexRequest.output,
                    "Folder the index is written into (default: KELUserSettingPath, else the --settings folder)");
  index->add_flag("--all-languages", indexRequest.allLanguages, "Write the index of every language the catalogs hold");
  index->add_flag("--check", indexRequest.check,
                  "Build every page in every language and fail, listing them, when a title shown on a page is "
                  "not found by searching for it");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &error) {
    TellInLanguage(options.language);
    bool failed = error.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success);
    if (failed && !app.remaining().empty())
      return ReportUnknown(app.remaining());
    return app.exit(error);
  }
  run.library = options.library;
  run.catalogFolders = options.catalogFolders;
  run.installationRoot = options.installationRoot;
  TellInLanguage(options.language);
  std::string error;
  if (!options.Apply(error)) {
    std::fprintf(stderr, "prefs-frame: %s\n", error.c_str());
    return 2;
  }
  if (KELPrefsFrameLog::Open("", verbose, error)) {
    // What the script engine and the settings store tell is for page authors
    // and administrators: the window tells the user of a failed script or
    // save, and of a damaged settings file, in the user's language.
    KELCAfrMePreferencesECMASUniverse::SetMessageSink(
        [](const KELString &line) { KELPrefsFrameLog::Write(line.Str()); });
    KELSettingStore::SetLogSink([](const std::string &line) { KELPrefsFrameLog::Write(line); });
  } else
    KELPrefsFrameNotices::Tell("Notice.NoLog", {error});
  if (*serve)
    return KELPrefsFrameHost::Serve(run);
  if (*replay)
    return KELPrefsFrameHost::Replay(run, replayFile);
  if (*snapshot)
    return KELPrefsFrameHost::PrintSnapshot(run);
  if (*dump)
    return KELPrefsFrameHost::Dump(run, dumpFile);
  if (*search)
    return KELPrefsFrameSearchCommand::Run(run, searchText, searchJson);
  if (*index) {
    indexRequest.userSettings = options.userSettings;
    return KELPrefsFrameIndex::Run(run, indexRequest);
  }
  return 2;
}
