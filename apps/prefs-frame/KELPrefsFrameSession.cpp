//===- KELPrefsFrameSession.cpp - The Preferences window of the host ------===//
#include "KELPrefsFrameSession.h"

#include "KELAfrModelBase.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELPrefsFrameAnswerPatch.h"
#include "KELPrefsFrameAnswerText.h"
#include "KELPrefsFrameAnswerView.h"
#include "KELPrefsFrameCollapsedPages.h"
#include "KELPrefsFrameHiddenParts.h"
#include "KELPrefsFrameLibrary.h"
#include "KELPrefsFrameLog.h"
#include "KELPrefsFrameMaskedFields.h"
#include "KELPrefsFrameQuestions.h"
#include "KELPrefsFrameRecordFile.h"
#include "KELPrefsFrameStderrCapture.h"
#include "KELPrefsFrameWindowTexts.h"
#include "KELSYPValue.h"
#include "KELVidFraDialog.h"
#include "KELVidFraWindowManager.h"
#include "KELVidWidget.h"
#include "KELViewer.h"
#include "KELVizViewer.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace {
// The window is looked up by its instance name on each call and no pointer is kept, so a window
// that has closed in the meantime shows as null.
KELSmartPtr<KELICAfrComponent> Window() {
  return KELCAfrComponentServices::KELCAfrGetComponent(KELPrefsFrameSession::WindowInstance);
}

// Splits captured text into a JSON array and drops empty lines: "a\n\nb\n" gives ["a", "b"], and
// empty text gives an empty array.
nlohmann::json Lines(const std::string &text) {
  nlohmann::json lines = nlohmann::json::array();
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty())
      lines.push_back(line);
  return lines;
}

/// The event as the seam reads it: only the keys it knows, so that a record
/// holds what was delivered and nothing else. Its root is the window unless
/// it names one of the items' control instances.
nlohmann::json SeamEvent(const nlohmann::json &event, const KELPrefsFrameControlIndex &controls) {
  nlohmann::json out = nlohmann::json::object();
  for (const char *key : {"component", "widget", "event", "items", "value"})
    if (event.contains(key))
      out[key] = event[key];
  std::string root = event.value("window", std::string());
  out["window"] = controls.IsControlInstance(root) ? root : KELPrefsFrameSession::WindowInstance;
  return out;
}
// The window's option dialogs still open: shown, modal and not on their way out.
std::vector<KELVidFraDialog *> OpenOptionDialogs() {
  KELVidFraWindowManager *windows = KELVidFraWindowManager::GetInstance();
  std::vector<KELVidFraDialog *> open;
  for (const auto &dialog : windows->GetDialogs())
    if (dialog->IsModal() && dialog->IsVisible() && !dialog->IsDestroyed() &&
        !windows->IsDestructionPending(dialog.Get()))
      open.push_back(dialog.Get());
  return open;
}

// A missing key or a value that is not a string becomes "", so DialogInput can read its four
// fields as strings without a check.
nlohmann::json Text(const nlohmann::json &object, const char *key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? *found : nlohmann::json("");
}
} // namespace

// `record` and `questions` may each be null: then nothing is recorded, or no answers are added to
// the entries.
KELPrefsFrameSession::KELPrefsFrameSession(KELPrefsFrameLibrary &library, KELPrefsFrameRecordFile *record,
                                           KELPrefsFrameQuestions *questions)
    : _library(library), _record(record), _questions(questions) {}

bool KELPrefsFrameSession::IsOpen() const { return static_cast<bool>(Window()); }

// The common path of the actions: run `action` with standard error captured, append the record
// entry if there is a record, then answer with the status, the captured messages and the model as
// it stands afterwards.
template <class Action> nlohmann::json KELPrefsFrameSession::Act(const nlohmann::json &record, Action action) {
  KELPrefsFrameStderrCapture capture;
  long status = action();
  std::string messages = capture.Finish();
  if (_record) {
    // The copy is taken after the action has run, because Dispatch replaces the referenced record
    // while it runs. Copying earlier would put the value of a masked field in the file.
    nlohmann::json entry = record;
    entry["status"] = status;
    // Taking the answers also empties the list, so each entry holds only those given since the
    // previous one. The key is left out when there are none.
    if (std::vector<int> answers = _questions ? _questions->TakeAnswers() : std::vector<int>(); !answers.empty())
      entry["answers"] = answers;
    _record->Append(entry);
  }
  return Answer(status, messages);
}

nlohmann::json KELPrefsFrameSession::Open(const std::string &path) {
  return Act({{"kind", "open"}, {"path", path}}, [&] {
    // An open window is kept and `path` is ignored. S_FALSE is a success code, so this is not
    // reported as a failure, though the action is still recorded.
    if (IsOpen())
      return static_cast<long>(S_FALSE);
    long status = _library.Build(KELString(path));
    // Written to standard error so that Act's capture carries it into the answer's messages.
    if (FAILED(status))
      std::fprintf(stderr, "The Preferences window could not be built: %s\n",
                   KELCAfrComponentServices::GetLastError().ConvertToChar());
    return status;
  });
}

nlohmann::json KELPrefsFrameSession::Dispatch(const nlohmann::json &event) {
  // A closed window takes no action: the answer is its closed state.
  if (!IsOpen())
    return Closed();
  // SeamEvent tests the named root against this index, so it is brought up to date first. An event
  // that names no window goes to the window itself and needs no index.
  if (KELSmartPtr<KELICAfrComponent> window = Window(); window && event.contains("window"))
    _controls.CollectShown(*window);
  nlohmann::json seamEvent = SeamEvent(event, _controls);
  // The kind is added to the copy only: the seam receives the event without it.
  nlohmann::json record = seamEvent;
  record["kind"] = "event";
  return Act(record, [&] {
    KELCAfrEventSeam::Answer answer;
    KELSmartPtr<KELICAfrComponent> root =
        KELCAfrComponentServices::KELCAfrGetComponent(KELString(seamEvent["window"].get<std::string>()));
    HRESULT status = KELCAfrEventSeam::DispatchEvent(root.Get(), seamEvent.dump(), answer);
    // Assigns to the variable Act holds by reference, so the recordable form is what reaches the
    // file. It must also precede the log line below, which prints the same record.
    record = KELPrefsFrameMaskedFields::Recordable(record, answer);
    // The window's own refusals are no message for the user (what a user can
    // act on the library reports itself): they go to the host's log, with a
    // masked field's value left out as in a record.
    if (FAILED(status))
      KELPrefsFrameLog::Write("event " + record.dump() + " refused (status " + std::to_string(status) + ")" +
                              (answer.error.IsEmpty() ? std::string() : ": " + answer.error.Str()));
    return static_cast<long>(status);
  });
}

nlohmann::json KELPrefsFrameSession::DialogInput(const nlohmann::json &input) {
  nlohmann::json record = {{"kind", "dialog"}};
  for (const char *key : {"dialog", "widget", "event", "value"})
    record[key] = Text(input, key);
  return Act(record, [&] {
    const std::string name = record["dialog"].get<std::string>();
    const std::string widgetName = record["widget"].get<std::string>();
    KELVidFraDialog *front = KELVidFraWindowManager::GetInstance()->GetActiveModalDialog();
    std::vector<KELVidFraDialog *> open = OpenOptionDialogs();
    // Only the frontmost modal dialog takes input, and it must bear the name given. With B open
    // over A, input for A is refused, as is input for a front dialog that is hidden or about to be
    // destroyed.
    if (!front || front->GetName() != name || std::find(open.begin(), open.end(), front) == open.end()) {
      std::fprintf(stderr, "There is no open dialog \"%s\" to take the input.\n", name.c_str());
      return static_cast<long>(E_FAIL);
    }
    // The pointers hold the dialog and the target while the input is handled, since that input may
    // close the dialog.
    KELSmartPtr<KELVidFraDialog> dialog(front);
    // An empty widget name addresses the dialog itself; any other name is searched for among its
    // descendants.
    KELSmartPtr<KELVidWidget> target(widgetName.empty() ? static_cast<KELVidWidget *>(dialog.Get())
                                                        : dialog->FindDescendant(KELString(widgetName)));
    if (!target) {
      std::fprintf(stderr, "The dialog \"%s\" shows no widget \"%s\".\n", name.c_str(), widgetName.c_str());
      return static_cast<long>(E_FAIL);
    }
    return static_cast<long>(
        target->HandleUserInput(KELString(record["event"].get<std::string>()),
                                KELUnicodeString(std::string_view(record["value"].get<std::string>()))));
  });
}

// Calls Answer directly and not through Act, so an action refused this way leaves no record entry.
// The revision still advances and the client receives the closed model.
nlohmann::json KELPrefsFrameSession::Closed() {
  return Answer(S_FALSE, "The Preferences window is closed: open it again to change a setting.\n");
}

nlohmann::json KELPrefsFrameSession::Expand(const std::string &component, bool expanded) {
  if (!IsOpen())
    return Closed();
  return Act({{"kind", "expand"}, {"component", component}, {"expanded", expanded}}, [&] {
    KELSmartPtr<KELICAfrComponent> window = Window();
    KELSmartPtr<KELICAfrComponent> page = window ? KELCAfrEventSeam::FindByChain(window.Get(), component) : nullptr;
    // Only a page's expand flag may be set from the window: nothing else of
    // the model is reachable this way.
    if (!page || !page->GetModel() || !page->GetModel()->IsAKindOf("KELCAfrPreferencePage")) {
      std::fprintf(stderr, "There is no page \"%s\" in the window to expand.\n", component.c_str());
      return static_cast<long>(E_FAIL);
    }
    return static_cast<long>(page->SetProperty("ExpandFlag", KELSYPValue::Int(expanded ? 1 : 0)));
  });
}

// Unlike Expand, this has no early return for a closed window: the failure goes through Act and is
// recorded with its status. The entry holds only the kind, as the event is rebuilt here on each
// play.
nlohmann::json KELPrefsFrameSession::Checkpoint() {
  return Act({{"kind", "checkpoint"}}, [] {
    KELSmartPtr<KELICAfrComponent> window = Window();
    if (!window) {
      std::fprintf(stderr, "There is no window to take a checkpoint of.\n");
      return static_cast<long>(E_FAIL);
    }
    nlohmann::json event = {{"window", WindowInstance},
                            {"component", "Toolbar"},
                            {"event", "ODTChecker"},
                            {"items", nlohmann::json::array()}};
    return static_cast<long>(KELCAfrEventSeam::DispatchEvent(window.Get(), event.dump()));
  });
}

nlohmann::json KELPrefsFrameSession::Snapshot() {
  // Without a base, Answer sends the whole model and never a patch.
  _base = -1;
  return Answer(S_OK, std::string());
}

// Whatever is not matched by name falls through to Dispatch, which is how "event" is played.
// Missing fields take defaults: an empty path or component, and `expanded` false.
nlohmann::json KELPrefsFrameSession::Play(const nlohmann::json &action) {
  std::string kind = action.value("kind", "");
  if (kind == "open")
    return Open(action.value("path", ""));
  if (kind == "expand")
    return Expand(action.value("component", ""), action.value("expanded", false));
  if (kind == "dialog")
    return DialogInput(action);
  if (kind == "checkpoint")
    return Checkpoint();
  // The value was left out when the change was recorded, so dispatching it would deliver an event
  // without its value. The recorded status is answered with the current model instead, and nothing
  // is sent to the window.
  if (KELPrefsFrameMaskedFields::WasMasked(action)) {
    std::printf("prefs-frame: the record holds no value for the masked field %s; its change is not played\n",
                action.value("items", nlohmann::json()).dump().c_str());
    return Answer(action.value("status", static_cast<long>(S_OK)), std::string());
  }
  return Dispatch(action);
}

// The window goes first and the document after it. The document is released even when no window is
// open.
void KELPrefsFrameSession::Shutdown() {
  if (IsOpen())
    _library.Destroy();
  _document.Reset();
}

void KELPrefsFrameSession::HostInLightDocument(KELDlgDocument *document) {
  // Adopt takes over the caller's reference, so the caller must not release it. A document hosted
  // earlier is let go.
  _document = KELSmartPtr<KELDlgDocument>::Adopt(document);
}

// Every answer passes through here and gets a new revision, even when nothing changed. Messages
// kept from before come ahead of the new ones and are delivered once.
nlohmann::json KELPrefsFrameSession::Answer(long status, const std::string &messages) {
  nlohmann::json model = Model();
  nlohmann::json answer = {{"status", status}, {"messages", Lines(_kept + messages)}, {"revision", ++_revision}};
  _kept.clear();
  // The client holds the model last answered: what changed of it is enough,
  // unless the whole model is the smaller text. The model kept is then the
  // client's, hidden pages as it has them.
  if (_base >= 0 && _base == _answeredRevision) {
    nlohmann::json patch = KELPrefsFrameAnswerPatch::DiffShown(_answered, model);
    const std::size_t patchLength = KELPrefsFrameAnswerText::LengthUpTo(patch, SIZE_MAX);
    // Apply comes last because it changes `_answered`: it must run only once the patch is known to
    // be the shorter text. With a patch of 200 characters, a model of 200 or fewer is sent whole.
    // If Apply fails, the whole model is sent and replaces `_answered` below.
    if (patchLength < KELPrefsFrameAnswerText::LengthUpTo(model, patchLength) &&
        KELPrefsFrameAnswerPatch::Apply(_answered, patch)) {
      answer["base"] = _base;
      answer["patch"] = std::move(patch);
    }
  }
  // A base counts for one answer only; left in place, it could be compared with a later revision.
  _base = -1;
  if (!answer.contains("patch")) {
    // The answer copies the model before it is moved into `_answered`; the other order would send
    // an empty one.
    answer.update(model);
    _answered = std::move(model);
  }
  _hiddenParts.Pack(_answered);
  // Names the revision `_answered` now stands for, which the next base is compared with.
  _answeredRevision = _revision;
  return answer;
}

nlohmann::json KELPrefsFrameSession::Model() {
  nlohmann::json model;
  KELSmartPtr<KELICAfrComponent> window = Window();
  model["open"] = static_cast<bool>(window);
  model["texts"] = KELPrefsFrameWindowTexts::All();
  model["recording"] = _record != nullptr;
  nlohmann::json &snapshot = model["snapshot"];
  // Stays null when no window is open, so the client still receives the texts and the open state.
  snapshot = nullptr;
  if (window) {
    KELSmartPtr<KELVidWidget> view = window->GetView();
    if (view)
      view->UpdateLayouts();
    if (_wholeViews) {
      KELCAfrEventSeam::WriteShownSnapshot(*window, snapshot);
    } else {
      // The view has to be written before the component, because ChildrenChoice reads the finished
      // view to decide which children are written. Without a view it is handed null.
      snapshot["view"] = nullptr;
      if (view)
        KELPrefsFrameAnswerView::Write(*view, snapshot["view"]);
      // The folded pages' items are never written: LeaveOut would drop them.
      if (const KELCAfrComponent *implementation = window->GetImplementation())
        implementation->WriteShownSnapshot(snapshot["component"],
                                           KELPrefsFrameCollapsedPages::ChildrenChoice(snapshot["view"]));
      else
        window->WriteShownSnapshot(snapshot["component"]);
    }
    // This also refreshes the index that Dispatch uses to recognise control instances.
    snapshot["controls"] = _controls.CollectShown(*window);
    // Runs for both ways of writing. After a whole-view snapshot, this is the step that drops the
    // items of folded pages. The dialogs are added afterwards and are not touched by it.
    KELPrefsFrameCollapsedPages::LeaveOut(snapshot);
    nlohmann::json &dialogs = snapshot["dialogs"];
    dialogs = nlohmann::json::array();
    for (KELVidFraDialog *dialog : OpenOptionDialogs()) {
      dialog->UpdateLayouts();
      // A null element is appended first and the dialog fills it in place, so the array keeps the
      // window manager's order.
      dialog->WriteSnapshot(dialogs.emplace_back());
    }
    // The document is described only alongside an open window, and "viewer" is absent when the
    // document has none.
    if (_document) {
      nlohmann::json &document = snapshot["lightDocument"];
      document["title"] = _document->GetTitle().ConvertToUTF8();
      if (KELViewer *viewer = _document->GetViewer())
        document["viewer"] = {{"name", viewer->GetName().Str()},
                              {"width", viewer->GetVizViewer()->GetWidth()},
                              {"height", viewer->GetVizViewer()->GetHeight()}};
    }
  }
  return model;
}
