//===- KELUnicodeString.h - Unicode text of the platform --------*- C++ -*-===//
#pragma once

#include "KELString.h"

#include <ostream>
#include <string>
#include <string_view>

/// Unicode text: titles, values shown to the user, file paths. UTF-8 is kept
/// inside; positions and lengths count characters (code points) from 0, and
/// -1 means "not found". Invalid UTF-8 given to BuildFromUTF8 is replaced
/// character by character with U+FFFD, so the text is always valid.
class KELUnicodeString {
public:
  KELUnicodeString() = default;
  KELUnicodeString(const char *utf8) { BuildFromUTF8(utf8 ? utf8 : ""); }
  KELUnicodeString(std::string_view utf8) { BuildFromUTF8(utf8); }
  explicit KELUnicodeString(const KELString &text) { BuildFromUTF8(text.View()); }

  static KELUnicodeString Format(const char *format, ...) __attribute__((format(printf, 1, 2)));

  void BuildFromUTF8(std::string_view utf8);
  /// Builds from 8-bit text; the platform's 8-bit text holds UTF-8.
  void BuildFromChar(const KELString &text) { BuildFromUTF8(text.View()); }
  const std::string &ConvertToUTF8() const { return _utf8; }
  KELString ConvertToChar() const { return KELString(_utf8); }
  const char *CStr() const { return _utf8.c_str(); }

  /// Number of characters.
  int GetLengthInChar() const;
  bool IsEmpty() const { return _utf8.empty(); }

  int Search(const KELUnicodeString &sub, int from = 0) const;
  bool Contains(const KELUnicodeString &sub) const { return _utf8.find(sub._utf8) != std::string::npos; }
  KELUnicodeString SubString(int start, int length = -1) const;
  int ReplaceSubString(const KELUnicodeString &old, const KELUnicodeString &replacement);
  int ReplaceAll(const KELUnicodeString &old, const KELUnicodeString &replacement);

  /// Removes blanks: white space and every Unicode space separator.
  KELUnicodeString &Strip(KELStripMode mode = KELStripMode::BothEnds);
  KELUnicodeString Stripped(KELStripMode mode = KELStripMode::BothEnds) const;

  /// Unicode case mapping, character by character.
  KELUnicodeString &ToLower();
  KELUnicodeString &ToUpper();
  KELUnicodeString Lowered() const {
    KELUnicodeString c(*this);
    return c.ToLower();
  }
  bool IsEqualIgnoringCase(const KELUnicodeString &other) const { return Lowered() == other.Lowered(); }

  KELUnicodeString &Append(const KELUnicodeString &text) {
    _utf8 += text._utf8;
    return *this;
  }
  KELUnicodeString &operator+=(const KELUnicodeString &text) { return Append(text); }
  friend KELUnicodeString operator+(KELUnicodeString left, const KELUnicodeString &right) { return left += right; }

  bool operator==(const KELUnicodeString &other) const = default;
  auto operator<=>(const KELUnicodeString &other) const = default;

  friend std::ostream &operator<<(std::ostream &out, const KELUnicodeString &s) { return out << s.ConvertToUTF8(); }

private:
  void StripAscii(KELStripMode mode);

  std::string _utf8;
};

template <> struct std::hash<KELUnicodeString> {
  std::size_t operator()(const KELUnicodeString &s) const noexcept {
    return std::hash<std::string>()(s.ConvertToUTF8());
  }
};
