//===- KELSettingFailure.cpp - A settings file failure a user can be told -===//
#include "KELSettingFailure.h"

#include <cerrno>
#include <cstring>
#include <iterator>

namespace {
// Turns an error number into a failure record and supplies the message keys and English texts that
// go with it. Two constant tables are indexed directly by the enumerators' values, so the enums
// and the tables must change together. Of builds the record, taking its cause from CauseOf and its
// system wording from SystemText; the Key and English lookups then read the tables, leaving the /p
// placeholders unfilled.
struct Text {
  const char *key;
  const char *english;
};

// In the order of KELSettingFailure::What.
constexpr Text WhatTexts[] = {
    {"Settings.Save.CreateFolder", "the folder /p1 cannot be created: /p2"},
    {"Settings.Save.Lock", "the lock file /p1 cannot be opened or locked: /p2"},
    {"Settings.Save.ReadForMerge", "the file on disk cannot be read to keep what other sessions saved: /p2"},
    {"Settings.Save.MoveAside", "the file on disk does not parse and cannot be kept aside: /p2"},
    {"Settings.Save.CreateTemporary", "the temporary file /p1 cannot be created: /p2"},
    {"Settings.Save.WriteTemporary", "the temporary file /p1 cannot be written: /p2"},
    {"Settings.Save.FlushTemporary", "the temporary file /p1 cannot be written to disk: /p2"},
    {"Settings.Save.CloseTemporary", "the temporary file /p1 cannot be closed: /p2"},
    {"Settings.Save.Rename", "the temporary file /p1 cannot replace the file: /p2"},
    {"Settings.Save.SyncFolder", "the new file is in place, but the folder /p1 cannot be written to disk: /p2"},
    {"Settings.Save.FormatText", "the settings cannot be written as text: /p2"},
    {"Settings.File.Unreadable", "The settings file /p1 cannot be read (/p2); its settings show their defaults."},
    {"Settings.File.Damaged",
     "The settings file /p1 is damaged; it is kept as /p3 and its settings show their defaults."},
    {"Settings.File.DamagedLevel", "The administrator's settings file /p1 is damaged and is not used."},
};

// In the order of KELSettingFailure::Cause. The English texts are the system's.
constexpr Text CauseTexts[] = {
    {"", ""},
    {"Settings.Cause.NoSpace", "No space left on device"},
    {"Settings.Cause.ReadOnly", "Read-only file system"},
    {"Settings.Cause.AccessDenied", "Permission denied"},
    {"Settings.Cause.NotRegularFile", "it is not a regular file (a FIFO, device or socket is never read)"},
    {"Settings.Cause.Folder", "it is a folder"},
    {"Settings.Cause.Other", "/p1"},
};

// Checks the row count only: DamagedLevel is 13, so 14 rows are required. Two swapped rows would
// still compile and give the wrong message, and an enumerator added after DamagedLevel would
// escape the check.
static_assert(std::size(WhatTexts) == static_cast<std::size_t>(KELSettingFailure::What::DamagedLevel) + 1);
static_assert(std::size(CauseTexts) == static_cast<std::size_t>(KELSettingFailure::Cause::Other) + 1);
} // namespace

// Leaves `kept` and `logLine` empty; they are not derived from the error.
KELSettingFailure KELSettingFailure::Of(What what, std::string repository, std::string file, std::string subject,
                                        int error) {
  KELSettingFailure failure;
  failure.what = what;
  failure.repository = std::move(repository);
  failure.file = std::move(file);
  failure.subject = std::move(subject);
  failure.cause = CauseOf(error);
  failure.systemText = SystemText(error);
  return failure;
}

std::string KELSettingFailure::SystemText(int error) {
  // NotARegularFile is -1, not an errno, so strerror has no wording for it and the table's text
  // serves instead.
  return error == NotARegularFile ? CauseTexts[static_cast<int>(Cause::NotRegularFile)].english : std::strerror(error);
}

// Sorts by what the user can be told, so several errnos may share a cause. Zero also ends as
// Other, never as None.
KELSettingFailure::Cause KELSettingFailure::CauseOf(int error) {
  switch (error) {
  case ENOSPC:
  case EDQUOT:
    return Cause::NoSpace;
  case EROFS:
    return Cause::ReadOnly;
  case EACCES:
  case EPERM:
    return Cause::AccessDenied;
  case NotARegularFile:
    return Cause::NotRegularFile;
  case EISDIR:
    return Cause::Folder;
  // For example, EIO lands here: the English text of Other is just /p1, so the message shows the
  // system's own wording.
  default:
    return Cause::Other;
  }
}

// These lookups check no bounds: the value must be a declared enumerator. The pointers are to
// string literals, so callers must not free them.
const char *KELSettingFailure::Key(What what) { return WhatTexts[static_cast<int>(what)].key; }
const char *KELSettingFailure::English(What what) { return WhatTexts[static_cast<int>(what)].english; }
const char *KELSettingFailure::Key(Cause cause) { return CauseTexts[static_cast<int>(cause)].key; }
const char *KELSettingFailure::English(Cause cause) { return CauseTexts[static_cast<int>(cause)].english; }
