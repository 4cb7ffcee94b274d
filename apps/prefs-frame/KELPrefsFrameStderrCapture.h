//===- KELPrefsFrameStderrCapture.h - What the library reports on stderr -*- C++ -*-===//
#pragma once

#include <cstdio>
#include <string>
#include <thread>

/// Collects what is written on standard error while it lives, so that the
/// host can show the user what the library reported (a save that failed
/// names its file and the cause there). The text travels through a pipe that
/// a thread of the capture drains into memory, so no full or missing disk can
/// lose it; when even the pipe cannot be made, the text says so instead of
/// staying silent. The text is also passed on to the real standard error when
/// the capture ends, so nothing is lost from logs.
class KELPrefsFrameStderrCapture {
public:
  KELPrefsFrameStderrCapture();
  ~KELPrefsFrameStderrCapture();
  KELPrefsFrameStderrCapture(const KELPrefsFrameStderrCapture &) = delete;
  KELPrefsFrameStderrCapture &operator=(const KELPrefsFrameStderrCapture &) = delete;

  /// Ends the capture (once) and returns the text written during it.
  std::string Finish();

private:
  int _savedDescriptor = -1;
  int _readEnd = -1;
  std::thread _drain;
  bool _capturing = false;
  std::string _text;
};
