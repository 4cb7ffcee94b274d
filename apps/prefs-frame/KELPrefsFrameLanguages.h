//===- KELPrefsFrameLanguages.h - The languages an installation's catalogs hold -*- C++ -*-===//
#pragma once

#include <string>
#include <vector>

/// The user-interface languages the catalogs hold: the sub-folders of the
/// catalog folders that hold at least one message catalog (".KELNls"), each
/// language once, sorted.
class KELPrefsFrameLanguages {
public:
  /// The languages of the ";"-separated `catalogFolders`.
  static std::vector<std::string> Held(const std::string &catalogFolders);
  /// Empty when `language` is held (or empty); otherwise what the host tells
  /// the user, in the language of the host's notices: that no catalog is in
  /// that language, the languages there are, and that its texts are shown in
  /// English.
  static std::string Check(const std::string &language, const std::string &catalogFolders);
};
