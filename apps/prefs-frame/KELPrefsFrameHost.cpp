//===- KELPrefsFrameHost.cpp - The host application's commands ------------===//
#include "KELPrefsFrameHost.h"

#include "KELCAfrComponentServices.h"
#include "KELInteractiveApplication.h"
#include "KELNotificationWindow.h"
#include "KELPrefsFrameIndexProgress.h"
#include "KELPrefsFrameLibrary.h"
#include "KELPrefsFrameMachineRoutes.h"
#include "KELPrefsFrameNotices.h"
#include "KELPrefsFrameQuestions.h"
#include "KELPrefsFrameRecordFile.h"
#include "KELPrefsFrameServer.h"
#include "KELPrefsFrameSession.h"
#include "KELPrefsFrameStderrCapture.h"
#include "KELPrefsFrameTreePath.h"
#include "KELPrefsFrameUiThread.h"
#include "KELRecord.h"
#include "KELSmartPtr.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pthread.h>
#include <string_view>
#include <thread>

namespace {
/// The pause a test asks for at each node of an index written: whole
/// milliseconds up to one second; anything else is no pause.
std::chrono::milliseconds IndexPauseOf(const char *text) {
  char *end = nullptr;
  const long pause = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || pause < 0 || pause > 1000)
    return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(pause);
}

/// The main interactive application, loaded library and open window: what
/// every command sets up first, on the thread that will drive the window.
bool StartWindow(KELPrefsFrameLibrary &library, KELPrefsFrameSession &session, const KELPrefsFrameRun &run,
                 KELPrefsFrameQuestions *questions = nullptr) {
  KELSmartPtr<KELInteractiveApplication> application =
      KELSmartPtr<KELInteractiveApplication>::Adopt(new KELInteractiveApplication("prefs-frame"));
  KELApplication::SetMainApplication(application.Get());
  if (questions)
    application->SetNotificationAnswerHook(
        [questions](const KELNotificationWindow &window) { return questions->Ask(window); });
  std::string error;
  if (!library.Load(run.library, error)) {
    std::fprintf(stderr, "prefs-frame: %s\n", error.c_str());
    return false;
  }
  nlohmann::json opened = session.Open(run.path);
  if (!opened["open"].get<bool>()) {
    KELPrefsFrameNotices::Tell(opened["messages"].empty() ? "Notice.NotOpened" : "Notice.NotOpenedToldAbove");
    return false;
  }
  KELSmartPtr<KELICAfrComponent> window =
      KELCAfrComponentServices::KELCAfrGetComponent(KELPrefsFrameSession::WindowInstance);
  if (!run.path.empty() && window && !KELPrefsFrameTreePath::IsInTrees(*window, run.path))
    KELPrefsFrameNotices::Tell("Notice.UnknownPath", {run.path});
  return true;
}

nlohmann::json Route(KELPrefsFrameSession &session, const KELPrefsFrameRun &run, const std::string &route,
                     const nlohmann::json &body) {
  // An action's body may name the revision whose model the page holds.
  if (auto base = body.find("base"); base != body.end() && base->is_number_integer())
    session.PatchFrom(base->get<long>());
  if (route == "event")
    return session.Dispatch(body);
  if (route == "expand")
    return session.Expand(body.value("component", ""), body.value("expanded", true));
  if (route == "dialog")
    return session.DialogInput(body);
  if (route == "open")
    return session.Open(run.path);
  if (route == "checkpoint" && !run.record.empty())
    return session.Checkpoint();
  return session.Snapshot();
}

/// The directory variables of the checkpoints of the run recorded in
/// `recordFile`: the numbered files are named after the record file's stem
/// and go to the folders given, by default the record file's folder.
void SetCheckpointFolders(const std::string &recordFile, const std::string &captureFolder,
                          const std::string &replayFolder) {
  const std::filesystem::path record = std::filesystem::absolute(recordFile);
  const std::string capture = captureFolder.empty() ? record.parent_path().string() : captureFolder;
  ::setenv("ADL_ODT_REF", capture.c_str(), 1);
  ::setenv("ADL_ODT_OUT", (replayFolder.empty() ? capture : replayFolder).c_str(), 1);
  ::setenv("ODT_LOG_NAME", record.stem().string().c_str(), 1);
}

/// Takes SIGINT and SIGTERM from the moment it is made: they are blocked in
/// this thread and every thread it starts afterwards, and one waiting thread
/// alone takes them. While the window starts nothing is open that a stop
/// could lose, so a signal then ends the host at once (a start can take long,
/// reading every settings file); once the server listens, it stops the server
/// and the host ends the window in order.
class StopSignals {
public:
  StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    _waiter = std::thread([this, signals] {
      int received = 0;
      sigwait(&signals, &received);
      if (_ending)
        return;
      if (KELPrefsFrameServer *server = _server.load()) {
        server->Stop();
        return;
      }
      KELPrefsFrameNotices::Tell("Notice.StoppedWhileStarting", {std::to_string(received)});
      std::_Exit(128 + received);
    });
  }
  ~StopSignals() {
    _ending = true;
    pthread_kill(_waiter.native_handle(), SIGTERM);
    _waiter.join();
  }
  /// From now on a signal stops `server`.
  void Serving(KELPrefsFrameServer &server) { _server = &server; }
  /// The server has stopped and the host ends the window: a signal now
  /// changes nothing.
  void Ending() {
    _ending = true;
    _server = nullptr;
  }

private:
  std::atomic<KELPrefsFrameServer *> _server{nullptr};
  std::atomic<bool> _ending{false};
  std::thread _waiter;
};
} // namespace

int KELPrefsFrameHost::Serve(const KELPrefsFrameRun &run) {
  KELPrefsFrameRecordFile record;
  if (!run.record.empty()) {
    std::string error;
    if (!record.Create(run.record, error)) {
      std::fprintf(stderr, "prefs-frame: %s\n", error.c_str());
      return 2;
    }
    KELRecord::GetMain().SetMode(KELRecordMode::Capture);
    SetCheckpointFolders(run.record, run.captureFolder, std::string());
  }
  StopSignals stopSignals;
  KELPrefsFrameLibrary library;
  KELPrefsFrameQuestions questions;
  KELPrefsFrameSession session(library, record.IsOpen() ? &record : nullptr, &questions);
  // Whole views cost the browser bytes it never reads; they are for comparing drawings.
  if (const char *whole = std::getenv("KEL_PREFS_FRAME_WHOLE_VIEWS"); whole && std::string_view(whole) == "1")
    session.AnswerWholeViews(true);
  KELPrefsFrameIndexProgress progress;
  if (const char *pause = std::getenv("KEL_PREFS_FRAME_INDEX_PAUSE_MS"))
    progress.PauseAtEachNode(IndexPauseOf(pause));
  KELPrefsFrameUiThread ui;
  // What the start reports (a corrupt settings file kept aside) reaches the
  // window with its first answer.
  bool started = ui.Run([&] {
    KELPrefsFrameStderrCapture capture;
    bool opened = StartWindow(library, session, run, &questions);
    if (opened)
      progress.Watch();
    if (opened && run.lightDocument)
      session.HostInLightDocument(library.OpenLightDocument());
    session.KeepMessages(capture.Finish());
    return opened;
  });
  if (!started)
    return 2;
  // Questions are answered beside the user-interface thread, which waits for them.
  KELPrefsFrameServer server(run.webFolder, run.fontFolder, [&](const std::string &route, const nlohmann::json &body) {
    if (route == "question")
      return questions.Pending();
    if (route == "answer")
      return nlohmann::json{{"accepted", questions.Answer(body.value("answer", 0))}};
    return ui.Run([&] { return Route(session, run, route, body); });
  });
  KELPrefsFrameMachineRoutes machine(KELPrefsFrameImageFinder(run.catalogFolders, run.installationRoot));
  server.AddRoutes([&machine, &progress](httplib::Server &routes) {
    machine.Install(routes);
    progress.Install(routes);
  });
  int code = 0;
  if (server.Bind(run.port) < 0) {
    KELPrefsFrameNotices::Tell("Notice.PortBusy", {std::to_string(run.port)});
    code = 2;
  } else {
    std::printf("prefs-frame: the Preferences window is at %s\n", server.GetUrl().c_str());
    std::fflush(stdout);
    stopSignals.Serving(server);
    server.Listen();
    stopSignals.Ending();
  }
  questions.Close();
  ui.Run([&] {
    session.Shutdown();
    KELApplication::SetMainApplication(nullptr);
    return 0;
  });
  return code;
}

int KELPrefsFrameHost::Replay(const KELPrefsFrameRun &run, const std::string &file) {
  std::vector<KELPrefsFrameRecordFile::Entry> entries;
  std::string error;
  if (!KELPrefsFrameRecordFile::Read(file, entries, error)) {
    std::fprintf(stderr, "prefs-frame: %s\n", error.c_str());
    return 2;
  }
  KELRecord &recorder = KELRecord::GetMain();
  recorder.SetMode(KELRecordMode::Replay);
  SetCheckpointFolders(file, run.captureFolder, run.replayFolder);
  bool ended = false;
  int endCode = 0;
  KELRecord::ExitHook previous = KELRecord::SetExitHook([&](int exitCode) {
    ended = true;
    endCode = exitCode;
  });
  KELPrefsFrameLibrary library;
  KELPrefsFrameSession session(library, nullptr);
  KELSmartPtr<KELInteractiveApplication> application =
      KELSmartPtr<KELInteractiveApplication>::Adopt(new KELInteractiveApplication("prefs-frame"));
  KELApplication::SetMainApplication(application.Get());
  int code = 0;
  if (!library.Load(run.library, error)) {
    std::fprintf(stderr, "prefs-frame: %s\n", error.c_str());
    code = 2;
  }
  // Notification windows get the answers the captured run gave, in order.
  std::vector<int> answers;
  application->SetNotificationAnswerHook([&answers](const KELNotificationWindow &window) {
    if (answers.empty())
      return window.GetKind() == KELNotificationKind::Confirmation ? KELNotificationWindow::AnswerNegative
                                                                   : KELNotificationWindow::AnswerPositive;
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  int played = 0;
  for (const auto &entry : entries) {
    if (code == 2 || ended)
      break;
    answers = entry.action.value("answers", std::vector<int>());
    nlohmann::json answer = session.Play(entry.action);
    application->RunIdleStep();
    ++played;
    auto captured = entry.action.find("status");
    if (captured != entry.action.end() && *captured != answer["status"]) {
      std::fprintf(stderr, "prefs-frame: %s:%d: the action answered %s, the captured run %s\n", file.c_str(),
                   entry.line, answer["status"].dump().c_str(), captured->dump().c_str());
      code = 1;
    }
  }
  session.Shutdown();
  KELApplication::SetMainApplication(nullptr);
  KELRecord::SetExitHook(previous);
  std::printf("prefs-frame: replayed %d of %zu actions of %s\n", played, entries.size(), file.c_str());
  return ended ? endCode : code;
}

int KELPrefsFrameHost::Dump(const KELPrefsFrameRun &run, const std::string &file) {
  KELPrefsFrameLibrary library;
  KELPrefsFrameSession session(library, nullptr);
  if (!StartWindow(library, session, run))
    return 2;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  library.DumpLastPage(KELUnicodeString(std::string_view(file)));
  session.Shutdown();
  KELApplication::SetMainApplication(nullptr);
  if (!std::filesystem::exists(file)) {
    KELPrefsFrameNotices::Tell("Notice.DumpNotWritten", {file});
    return 2;
  }
  std::printf("prefs-frame: the dump of the last active page is in %s\n", file.c_str());
  return 0;
}

int KELPrefsFrameHost::PrintSnapshot(const KELPrefsFrameRun &run) {
  KELPrefsFrameLibrary library;
  KELPrefsFrameSession session(library, nullptr);
  session.AnswerWholeViews(true);
  if (!StartWindow(library, session, run))
    return 2;
  std::printf("%s\n", session.Snapshot().dump(2).c_str());
  session.Shutdown();
  KELApplication::SetMainApplication(nullptr);
  return 0;
}
