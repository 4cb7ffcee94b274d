//===- KELPrefsFrameAnswerText.h - An answer as the host writes it -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

/// How the host writes an answer: compact JSON, a text that is no valid
/// UTF-8 written with U+FFFD in place of its bad bytes rather than refused
/// (a catalog in another encoding must not leave the window without answers).
class KELPrefsFrameAnswerText {
public:
  static std::string Write(const nlohmann::json &answer);
  /// The length of Write(`value`) when it is at most `limit`; else some
  /// length above `limit`, found without writing the rest: whether a patch
  /// is shorter than the whole model is known from the model's first bytes.
  static std::size_t LengthUpTo(const nlohmann::json &value, std::size_t limit);
};
