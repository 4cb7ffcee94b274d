//===- KELPrefsFrameNotices.h - What the host tells on the terminal -*- C++ -*-===//
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

/// The lines the host prints on its standard error for the user (an unknown
/// --language or --path, a --root without installation, a busy port ...), in
/// the user-interface language. They are the messages of the host's own
/// catalog "KELPrefsFrame", read from the host's catalog folder
/// ("<folder>/<language>/KELPrefsFrame.KELNls", then the English one) rather
/// than along the installation's catalog folders: a notice must be told also
/// when --root holds no installation. A key the files lack has the English
/// text of the host's table. Until Use is called the texts are English.
class KELPrefsFrameNotices {
public:
  /// From now on the texts are in `language` where the catalog of `folder`
  /// has them; English otherwise (also for a language it lacks).
  static void Use(const std::string &folder, const std::string &language);
  /// The text of `key` with "/p1"... replaced by `params`; `key` itself for a
  /// key the host's table lacks.
  static std::string Text(const char *key, std::initializer_list<std::string> params = {});
  /// Prints "prefs-frame: " and the text of `key` as one line on standard error.
  static void Tell(const char *key, std::initializer_list<std::string> params = {});
  /// The keys of the host's table and their English texts, in order.
  static std::vector<std::pair<std::string, std::string>> Table();
  /// The host's catalog folder this build was made with.
  static std::string BuiltInFolder();
};
