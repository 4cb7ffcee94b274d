//===- KELPrefsFrameHost.h - The host application's commands -*- C++ -*-===//
#pragma once

#include <string>

/// What the host's commands need besides the platform options.
struct KELPrefsFrameRun {
  std::string library;          ///< the preference library's file
  std::string path;             ///< the tree path the window opens on (may be empty)
  std::string webFolder;        ///< the web front end's files
  std::string fontFolder;       ///< the folder of the DejaVu fonts
  std::string catalogFolders;   ///< the catalog folders (";"), whose icon folders hold the images
  std::string installationRoot; ///< the installation root (may be empty)
  std::string record;           ///< serve: the record file to capture into, or empty
  int port = 0;                 ///< serve: the port, 0 for a free one
  bool lightDocument = false;   ///< serve: the window lives in a light document
  std::string captureFolder; ///< serve, replay: where the checkpoints of the capture go (default: the record's folder)
  std::string replayFolder;  ///< replay: where the checkpoints of the replay go (default: the capture folder)
};

/// The commands of the host application. Each loads the preference library
/// on the user-interface thread and returns the process's exit code.
class KELPrefsFrameHost {
public:
  /// Serves the window in the browser until SIGINT or SIGTERM; prints the URL.
  static int Serve(const KELPrefsFrameRun &run);
  /// Plays the record file back headless; the replay's exit code (the code a
  /// checkpoint ended it with, 1 when an action answered otherwise than when
  /// it was captured, 2 when the record or the library cannot be read).
  static int Replay(const KELPrefsFrameRun &run, const std::string &file);
  /// Opens the window on its last active page and writes the command dump
  /// of the page expanded last to `file`; 2 when the window does not open
  /// or the file was not written.
  static int Dump(const KELPrefsFrameRun &run, const std::string &file);
  /// Builds the window and prints its snapshot on standard output.
  static int PrintSnapshot(const KELPrefsFrameRun &run);
};
