//===- KELSettingFailure.h - A settings file failure a user can be told -*- C++ -*-===//
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A failure of the settings store that a user should hear of: a save that
/// failed, a settings file that cannot be read or does not parse. The store
/// prints its English line for the log; the layers above tell the user from
/// this record, in the user's language, by its message keys (keys of the
/// window's catalog "MePreferences"), falling back to the English texts given
/// here. The store sits below the catalogs, so it never translates anything.
///
/// The message of `what` takes /p1 the file or folder concerned (`subject`),
/// /p2 the text of the cause, /p3 the file a damaged file is kept as (`kept`).
/// The message of `cause` takes /p1 the system's own text (`systemText`).
struct KELSettingFailure {
  enum class What : std::uint8_t {
    // A save that failed (the working values are kept).
    CreateFolder,
    Lock,
    ReadForMerge,
    MoveAside,
    CreateTemporary,
    WriteTemporary,
    FlushTemporary,
    CloseTemporary,
    Rename,
    SyncFolder,
    FormatText,
    // A file found when a repository opens, or again when it saves.
    Unreadable,
    Damaged,
    DamagedLevel,
  };
  enum class Cause : std::uint8_t { None, NoSpace, ReadOnly, AccessDenied, NotRegularFile, Folder, Other };

  What what = What::WriteTemporary;
  Cause cause = Cause::None;
  /// The repository's name and the path of its file.
  std::string repository, file;
  std::string subject, kept, systemText;
  /// The English line the store printed on standard error for the log.
  std::string logLine;

  /// The failure of `what` on `subject` for the system error `error` (an
  /// errno, or KELSettingFailure::NotARegularFile).
  static KELSettingFailure Of(What what, std::string repository, std::string file, std::string subject, int error);

  /// The error of a path that is neither a regular file nor a folder.
  static constexpr int NotARegularFile = -1;
  /// The system's own text for `error`.
  static std::string SystemText(int error);
  static Cause CauseOf(int error);

  /// True for a save that failed; false for a file found unreadable or damaged.
  bool IsSaveFailure() const { return what < What::Unreadable; }

  static const char *Key(What what);
  static const char *English(What what);
  static const char *Key(Cause cause);
  static const char *English(Cause cause);
  /// The parameters of the message of `what`, the cause being told by `causeText`.
  std::vector<std::string> Parameters(const std::string &causeText) const { return {subject, causeText, kept}; }
};
