//===- KELPrefsFrameRecordFile.h - The record of a window session -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

/// The record file of a captured session: one JSON object per line, each an
/// action delivered to the window in the order it happened ("open", "event",
/// "expand"). Lines are flushed as they are written, so a record survives a
/// host that is stopped without warning.
class KELPrefsFrameRecordFile {
public:
  /// One action read back, with the line it came from.
  struct Entry {
    int line = 0;
    nlohmann::json action;
  };

  KELPrefsFrameRecordFile() = default;
  ~KELPrefsFrameRecordFile();
  KELPrefsFrameRecordFile(const KELPrefsFrameRecordFile &) = delete;
  KELPrefsFrameRecordFile &operator=(const KELPrefsFrameRecordFile &) = delete;

  /// Starts a new record at `path` (an existing file is replaced); false with
  /// `error` naming the file and the cause.
  bool Create(const std::string &path, std::string &error);
  bool IsOpen() const { return _file != nullptr; }
  /// Appends one action as a line.
  void Append(const nlohmann::json &action);

  /// Reads the record at `path`; false with `error` naming the file, the line
  /// and the fault at the first line that is not an action.
  static bool Read(const std::string &path, std::vector<Entry> &entries, std::string &error);

private:
  std::FILE *_file = nullptr;
};
