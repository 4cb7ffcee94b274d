//===- KELEnvironment.h - Environment variables -----------------*- C++ -*-===//
#pragma once

#include "KELStatus.h"
#include "KELString.h"

#include <optional>

/// How often a variable is read from the process environment.
enum class KELEnvRead {
  OncePerProcess, ///< the first answer is kept and reused (the default)
  EachUse,        ///< read again at every call
};

/// Environment variables of the platform. A variable read once per process is
/// looked up at its first use under a lock and its answer kept for the whole
/// process, set or unset; "read at each use" variables go to the environment
/// every time.
class KELEnvironment {
public:
  /// The value, or nothing when the variable is not set.
  static std::optional<KELString> Get(const char *name, KELEnvRead read = KELEnvRead::OncePerProcess);
  /// True when the variable is set (even to an empty text).
  static bool IsSet(const char *name, KELEnvRead read = KELEnvRead::OncePerProcess) {
    return Get(name, read).has_value();
  }
  /// The value, or an empty text when unset.
  static KELString GetOrEmpty(const char *name, KELEnvRead read = KELEnvRead::OncePerProcess);

  /// Test support: forgets every kept answer, so the next read goes to the environment.
  static void ForgetKeptValues();
};

/// The platform's lookup of one variable: status 0 or positive and `value`
/// filled when set, E_FAIL when not. Read once per process.
HRESULT KELGetEnv(const char *name, KELString &value);
