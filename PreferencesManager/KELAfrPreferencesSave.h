//===- KELAfrPreferencesSave.h - Saving the window's settings, with failures -*- C++ -*-===//
#pragma once

#include "KELAfrRepository.h"
#include "KELSettingFailure.h"
#include "KELStatus.h"
#include "KELUnicodeString.h"

/// Apply and OK save the repositories of the visited pages and the touched
/// ones through this class, which keeps what went wrong: a repository that
/// cannot be written (a full disk, a read-only folder) keeps its working
/// values, so nothing typed is lost and the save can be tried again, and the
/// failure text names the repository, its file and the cause.
///
/// The text of the last failed save stays until the next save succeeds; the
/// host reads it through KELAfrPreferencesLastSaveFailure().
class KELAfrPreferencesSave {
public:
  /// Saves each visited page's repository and each touched one, once each,
  /// as the page registry lists them. S_OK when all were saved; otherwise
  /// the status of the first failure, every repository still being tried.
  static HRESULT SaveVisitedPages();
  /// Saves one repository; on failure records its text and answers the status.
  static HRESULT Save(KELAfrRepository &repository);
  /// Starts a new save: forgets the failures of the last one.
  static void Begin();

  /// The failures of the last save, one line each; empty when it succeeded.
  static const KELUnicodeString &GetLastFailure();
  /// The text the user reads, in the user's language, of a failure the
  /// store reported: for a save, "Cannot save the settings of "<name>" to
  /// <file>: <what happened>: <cause>"; for a file found unreadable or
  /// damaged, what happened to it. Every text comes from the catalog
  /// "MePreferences", in English when it lacks the language's.
  static KELUnicodeString DescribeStoreFailure(const KELSettingFailure &failure);
  /// Tells a settings file found unreadable or damaged on the window's
  /// message channel, in the user's language: the store's notice sink while
  /// a window is open.
  static void TellFileNotice(const KELSettingFailure &notice);
  /// The text of a failure the store did not report itself: "Cannot save the
  /// settings of "<name>" to <file>: <cause>", the cause told by `status`.
  static KELUnicodeString DescribeFailure(const KELString &repository, HRESULT status);
  /// The file in which the store keeps the repository `name`.
  static KELString RepositoryFile(const KELString &name);
};

/// The failure text of the last Apply or OK whose save failed (UTF-8, one
/// line per repository), or an empty text when the last save succeeded. The
/// text stays valid until the next save.
extern "C" const char *KELAfrPreferencesLastSaveFailure();
