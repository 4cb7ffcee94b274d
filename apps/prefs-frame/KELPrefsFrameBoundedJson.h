//===- KELPrefsFrameBoundedJson.h - JSON read within fixed bounds -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

/// Reads JSON text that comes from outside (a request body, a line of a
/// record file) within fixed bounds, so that no text can exhaust the stack or
/// the memory of the host: a value nested deeper than `MaxDepth` or a text
/// longer than `MaxBytes` is refused before any value is built.
class KELPrefsFrameBoundedJson {
public:
  /// Arrays and objects inside one another, the outermost counting as 1.
  static constexpr int MaxDepth = 64;
  /// Bytes of one text; the server refuses a longer body before reading it.
  static constexpr std::size_t MaxBytes = 1024 * 1024;

  enum class Outcome { Read, TooLarge, TooDeep, NotJson };

  /// Parses `text` into `value`; on any outcome but Read, `value` is left
  /// discarded and `error` says why in a sentence.
  static Outcome Parse(std::string_view text, nlohmann::json &value, std::string &error);
};
