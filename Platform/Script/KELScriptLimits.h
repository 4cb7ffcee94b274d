//===- KELScriptLimits.h - Time and memory allowed to scripts ---*- C++ -*-===//
#pragma once

#include <cstddef>

/// How long one script call may run and how much memory the script engine may
/// hold. A call over either limit is stopped with an empty result.
struct KELScriptLimits {
  /// Milliseconds one call may run (loading its library included).
  int timeLimitMs = 1000;
  /// Bytes the engine's heap may hold, libraries and their data included.
  std::size_t memoryLimitBytes = 32u * 1024u * 1024u;

  /// The defaults above, replaced by "KELScriptTimeLimitMs" and
  /// "KELScriptMemoryLimitKB" where those are set to positive numbers; the
  /// memory limit is never below 1024 KB, which the engine needs to start.
  static KELScriptLimits FromEnvironment();
};
