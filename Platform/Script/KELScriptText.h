//===- KELScriptText.h - Texts between UTF-8 and the script engine -*- C++ -*-===//
#pragma once

#include <string>
#include <string_view>

/// The script engine keeps a character outside the basic plane as two
/// surrogates, each written as its own three-byte sequence; the platform's
/// texts are UTF-8, where such a character is one four-byte sequence. Texts
/// given to scripts and texts coming back cross this border here, so that
/// scripts see standard strings ("\u{1F600}".length is 2) and the platform
/// gets valid UTF-8.
class KELScriptText {
public:
  /// A UTF-8 text as the engine keeps it.
  static std::string ToEngine(std::string_view utf8);
  /// An engine text as UTF-8; a surrogate without its pair becomes U+FFFD.
  static std::string FromEngine(std::string_view engine);
};
