//===- KELPrefsFrameRecordFile.cpp - The record of a window session -------===//
#include "KELPrefsFrameRecordFile.h"

#include "KELPrefsFrameBoundedJson.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {
// Read accepts these kinds alone, and its error message spells out the same names, so a new kind
// has to be added in both places.
const char *const Kinds[] = {"open", "event", "expand", "dialog", "checkpoint"};

// A missing or non-string kind compares unequal to each name, so it is refused without a type
// check of its own.
bool IsKnownKind(const nlohmann::json &kind) {
  for (const char *known : Kinds)
    if (kind == known)
      return true;
  return false;
}
} // namespace

KELPrefsFrameRecordFile::~KELPrefsFrameRecordFile() {
  if (_file)
    std::fclose(_file);
}

bool KELPrefsFrameRecordFile::Create(const std::string &path, std::string &error) {
  // Closing first lets one object start several records in turn without leaking the earlier
  // handle. If the open then fails, `_file` is null and later appends are dropped.
  if (_file)
    std::fclose(_file);
  _file = std::fopen(path.c_str(), "w");
  if (!_file)
    error = "cannot write the record file \"" + path + "\": " + std::strerror(errno);
  return _file != nullptr;
}

void KELPrefsFrameRecordFile::Append(const nlohmann::json &action) {
  // Without an open file the action is dropped silently, so callers need not test IsOpen first.
  if (!_file)
    return;
  // The indent of -1 keeps the action on one line, and line breaks inside strings are written
  // escaped, so Read can split on newlines. The replace handler substitutes invalid UTF-8, where
  // the default one would throw.
  std::string line = action.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::fwrite(line.data(), 1, line.size(), _file);
  std::fflush(_file);
}

bool KELPrefsFrameRecordFile::Read(const std::string &path, std::vector<Entry> &entries, std::string &error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the record file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.find_first_not_of(" \t\r") == std::string::npos)
      continue;
    nlohmann::json action;
    std::string why;
    std::string where = path + ":" + std::to_string(line) + ": ";
    KELPrefsFrameBoundedJson::Outcome read = KELPrefsFrameBoundedJson::Parse(text, action, why);
    if (read == KELPrefsFrameBoundedJson::Outcome::TooLarge || read == KELPrefsFrameBoundedJson::Outcome::TooDeep) {
      error = where + why;
      return false;
    }
    if (read == KELPrefsFrameBoundedJson::Outcome::NotJson || !action.is_object()) {
      error = where + "the line is not a JSON object";
      return false;
    }
    if (!IsKnownKind(action.value("kind", nlohmann::json()))) {
      error = where + "the action has no known \"kind\" (open, event, expand, dialog, checkpoint)";
      return false;
    }
    // Entries are appended as they are read, so when a later line fails, the ones before it are
    // already in the caller's list.
    entries.push_back({line, std::move(action)});
  }
  return true;
}
