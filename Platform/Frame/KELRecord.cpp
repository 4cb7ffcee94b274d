//===- KELRecord.cpp - The capture/replay recorder ------------------------===//
#include "KELRecord.h"

#include "KELEnvironment.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Holds the process-wide capture/replay state and ends a replay through a replaceable exit hook.
// The first GetMain() call takes the mode from the environment; EndReplay then checks that mode,
// stores the code and hands it to the hook, which by default flushes standard output and exits.
void ExitProcess(int exitCode) {
  std::fflush(stdout);
  std::exit(exitCode);
}

KELRecord::ExitHook &Hook() {
  static KELRecord::ExitHook *hook = new KELRecord::ExitHook(ExitProcess);
  return *hook;
}

KELRecordMode ModeFromEnvironment() {
  KELString value = KELEnvironment::GetOrEmpty("KELRecordMode").Stripped();
  if (value.IsEqualIgnoringCase("capture"))
    return KELRecordMode::Capture;
  if (value.IsEqualIgnoringCase("replay"))
    return KELRecordMode::Replay;
  if (!value.IsEmpty() && !value.IsEqualIgnoringCase("none"))
    std::fprintf(stderr, "KELRecordMode: unknown mode \"%s\" (expected capture, replay or none); neither is used\n",
                 value.ConvertToChar());
  return KELRecordMode::None;
}
} // namespace

KELRecord::KELRecord() : _mode(ModeFromEnvironment()) {}

KELRecord &KELRecord::GetMain() {
  static KELRecord *record = new KELRecord();
  return *record;
}

KELRecord::ExitHook KELRecord::SetExitHook(ExitHook hook) {
  ExitHook previous = Hook();
  // An empty hook is replaced by the default here, so EndReplay can call the stored hook without
  // testing it.
  Hook() = hook ? std::move(hook) : ExitHook(ExitProcess);
  return previous;
}

HRESULT KELRecord::EndReplay(int exitCode) {
  if (!IsReplaying()) {
    std::fprintf(stderr, "KELSysRecordExit(%d): no replay is running; the session goes on\n", exitCode);
    return E_FAIL;
  }
  _exitCode = exitCode;
  // Replay mode is left before the hook runs, so a second EndReplay made from inside the hook gets
  // E_FAIL.
  _mode = KELRecordMode::None;
  std::printf("Replay ended with exit code %d\n", exitCode);
  ExitHook hook = Hook();
  hook(exitCode);
  return S_OK;
}

HRESULT KELSysRecordExit(int exitCode) { return KELRecord::GetMain().EndReplay(exitCode); }
