//===- KELPrefsFrameWindowTexts.h - The window's own texts in the user's language -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

/// The texts the browser draws around the component tree: the tabs' and
/// toolbar's button texts, the closed-window panel, the questions, the file
/// chooser, the lock indicator's labels and the message bar's notes. Each is
/// a message of the catalog "MePreferences" in the user-interface language,
/// else the English one, else the English text of the table here.
class KELPrefsFrameWindowTexts {
public:
  /// {"<key>": text} for every text of the window.
  static nlohmann::json All();
  /// The text of `key`, with `params` for "/p1"...; the key itself when the
  /// table does not know it.
  static std::string Text(const char *key, std::initializer_list<std::string> params = {});
};
