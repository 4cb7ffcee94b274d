//===- KELString.h - 8-bit text of the platform -----------------*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELStripMode.h"

#include <compare>
#include <cstdarg>
#include <ostream>
#include <string>
#include <string_view>

/// 8-bit text: names, paths, keys and resource values. The bytes are kept as
/// given; the platform writes UTF-8 into it, so converting to and from
/// KELUnicodeString never loses a character. Positions count bytes from 0;
/// -1 means "not found".
class KELString {
public:
  KELString() = default;
  KELString(const char *text) : _text(text ? text : "") {}
  KELString(const char *text, int length)
      : _text(text ? std::string(text, static_cast<std::size_t>(length)) : std::string()) {}
  KELString(std::string text) : _text(std::move(text)) {}
  KELString(std::string_view text) : _text(text) {}

  /// printf-style building, independent of the process locale.
  static KELString Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
  static KELString FormatV(const char *format, va_list args);

  const char *ConvertToChar() const { return _text.c_str(); }
  const std::string &Str() const { return _text; }
  std::string_view View() const { return _text; }
  int GetLengthInChar() const { return static_cast<int>(_text.size()); }
  bool IsEmpty() const { return _text.empty(); }

  /// Position of the first `sub` at or after `from`, or -1.
  int Search(std::string_view sub, int from = 0) const;
  /// Position of the last `sub`, or -1.
  int SearchLast(std::string_view sub) const;
  bool Contains(std::string_view sub) const { return Search(sub) >= 0; }
  bool StartsWith(std::string_view prefix) const { return View().starts_with(prefix); }
  bool EndsWith(std::string_view suffix) const { return View().ends_with(suffix); }

  /// `length` bytes from `start` (to the end when negative); clamped to the text.
  KELString SubString(int start, int length = -1) const;

  /// Replaces the first `old` after `from`; returns 1 when replaced, else 0.
  int ReplaceSubString(std::string_view old, std::string_view replacement, int from = 0);
  /// Replaces every `old`, left to right, never re-scanning inserted text; returns the count.
  int ReplaceAll(std::string_view old, std::string_view replacement);

  /// Removes blanks (space, tab, line feed, carriage return, form feed, vertical tab).
  KELString &Strip(KELStripMode mode = KELStripMode::BothEnds);
  KELString Stripped(KELStripMode mode = KELStripMode::BothEnds) const;

  /// ASCII case mapping: 8-bit names and keys. Unicode text uses KELUnicodeString.
  KELString &ToLower();
  KELString &ToUpper();
  bool IsEqualIgnoringCase(std::string_view other) const;

  /// Splits at each `separator`; empty pieces are kept.
  KELListValKELString Split(char separator) const;

  KELString &Append(std::string_view text) {
    _text.append(text);
    return *this;
  }
  KELString &operator+=(std::string_view text) { return Append(text); }
  KELString &operator+=(const KELString &text) { return Append(text.View()); }
  KELString &operator+=(char c) {
    _text.push_back(c);
    return *this;
  }
  KELString &operator+=(const char *text) { return Append(text ? text : ""); }
  friend KELString operator+(KELString left, std::string_view right) { return left += right; }
  friend KELString operator+(KELString left, const KELString &right) { return left += right; }
  friend KELString operator+(KELString left, const char *right) { return left += std::string_view(right ? right : ""); }
  friend KELString operator+(const char *left, const KELString &right) { return KELString(left) += right; }

  char operator[](int index) const { return _text[static_cast<std::size_t>(index)]; }
  operator std::string_view() const { return _text; }

  bool operator==(const KELString &other) const = default;
  bool operator==(const char *other) const { return other && _text == other; }
  auto operator<=>(const KELString &other) const = default;

  friend std::ostream &operator<<(std::ostream &out, const KELString &s) { return out << s.Str(); }

private:
  std::string _text;
};

template <> struct std::hash<KELString> {
  std::size_t operator()(const KELString &s) const noexcept { return std::hash<std::string>()(s.Str()); }
};
