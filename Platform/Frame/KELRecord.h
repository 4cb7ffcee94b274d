//===- KELRecord.h - The capture/replay recorder ----------------*- C++ -*-===//
#pragma once

#include "KELStatus.h"

#include <functional>

/// What the recorder does in this run.
enum class KELRecordMode {
  None,    ///< an ordinary interactive run
  Capture, ///< the user's actions are being recorded
  Replay,  ///< a recorded run is being played back
};

/// The capture/replay recorder of the application: whether this run is
/// captured, replayed or neither, and the end of a replay with an exit code.
///
/// The mode comes from the environment variable "KELRecordMode" ("capture"
/// or "replay", any case; unset, empty or "none" for neither), read once, at
/// the first GetMain(). Hosts and tests may set it explicitly with SetMode,
/// which overrides the variable.
class KELRecord {
public:
  /// Ends the process with an exit code; replaceable so that a host can
  /// close its session first and a test can observe the code.
  using ExitHook = std::function<void(int exitCode)>;

  /// The recorder of this process.
  static KELRecord &GetMain();

  KELRecordMode GetMode() const { return _mode; }
  void SetMode(KELRecordMode mode) { _mode = mode; }
  bool IsCapturing() const { return _mode == KELRecordMode::Capture; }
  bool IsReplaying() const { return _mode == KELRecordMode::Replay; }

  /// Replaces the exit hook (an empty hook restores the default, which
  /// flushes standard output and ends the process); returns the previous one.
  static ExitHook SetExitHook(ExitHook hook);

  /// The code the last replay ended with, or -1 while none has ended.
  int GetExitCode() const { return _exitCode; }

  /// Ends the replay with `exitCode`: records the code, leaves replay mode
  /// and runs the exit hook. Outside a replay nothing ends: the call is
  /// reported on standard error and E_FAIL returned.
  HRESULT EndReplay(int exitCode);

private:
  KELRecord();

  KELRecordMode _mode = KELRecordMode::None;
  int _exitCode = -1;
};

/// Ends the running replay with `exitCode` (KELRecord::EndReplay).
HRESULT KELSysRecordExit(int exitCode);
