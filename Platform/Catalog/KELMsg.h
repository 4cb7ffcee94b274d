//===- KELMsg.h - One message of a catalog -----------------------*- C++ -*-===//
#pragma once

#include "KELUnicodeString.h"

#include <string>

/// One message taken from a loaded message catalog, or no message when the
/// look-up failed.
class KELMsg {
public:
  KELMsg() = default;
  explicit KELMsg(std::string text) : _text(std::move(text)), _valid(true) {}

  bool IsValid() const { return _valid; }

  /// Puts the message, with "/p1" to "/p9" replaced by the first `count`
  /// `params`, into `text`; returns 1. Without a message, `text` becomes
  /// empty and the result is 0.
  int BuildMessage(KELUnicodeString &text, const KELUnicodeString *params, int count = 0) const;

private:
  std::string _text;
  bool _valid = false;
};
