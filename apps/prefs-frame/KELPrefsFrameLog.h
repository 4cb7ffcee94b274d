//===- KELPrefsFrameLog.h - The host's log in the user's state folder -*- C++ -*-===//
#pragma once

#include <string>

/// The host's log: what the window refused internally (an event on a
/// disabled component, a selection of the node already shown) and other
/// notes a user need not act on. It is the file "prefs-frame.log" of the
/// user's state folder ($XDG_STATE_HOME/kel-prefs-frame, else
/// ~/.local/state/kel-prefs-frame); a log grown past a bound is moved to
/// "prefs-frame.log.1" when the host starts. Verbose, every line is also
/// printed on the standard error the host started with (never into the
/// window's message bar, which shows what the library reports there).
class KELPrefsFrameLog {
public:
  /// Opens the log in `folder` (empty: the user's state folder). False, with
  /// `error` set, when it cannot be written; the host then runs without log.
  static bool Open(const std::string &folder, bool verbose, std::string &error);
  /// Appends one line, with the time, to the log.
  static void Write(const std::string &line);
  /// The user's state folder of the host.
  static std::string DefaultFolder();
  /// The path of the open log, or empty.
  static std::string Path();
  static void Close();
};
