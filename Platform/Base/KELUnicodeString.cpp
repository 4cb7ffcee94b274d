//===- KELUnicodeString.cpp - Unicode text of the platform ----------------===//
#include "KELUnicodeString.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdarg>

namespace {
// Keeps text as UTF-8 and works on it in one of three ways. Pure ASCII takes short paths on the
// bytes; other text is decoded to code points, changed and encoded again where characters matter;
// replacing works on the bytes directly. Building from outside bytes repairs invalid input first,
// because counting and byte-wise replacing rely on well-formed UTF-8. Positions and lengths count
// code points, not bytes.
std::u32string Decode(std::string_view utf8) {
  std::u32string chars;
  // Each character uses at least one byte, so the byte count is always enough room.
  chars.reserve(utf8.size());
  auto *bytes = reinterpret_cast<const utf8proc_uint8_t *>(utf8.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(utf8.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &cp);
    if (used <= 0) { // invalid byte: one replacement character, go on with the next byte
      cp = 0xFFFD;
      used = 1;
    }
    chars.push_back(static_cast<char32_t>(cp));
    bytes += used;
    left -= used;
  }
  return chars;
}

std::string Encode(const std::u32string &chars) {
  std::string utf8;
  utf8.reserve(chars.size());
  // Four bytes is the longest UTF-8 form of a code point.
  utf8proc_uint8_t buffer[4];
  for (char32_t c : chars) {
    auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buffer);
    utf8.append(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(n));
  }
  return utf8;
}

// Most texts are plain ASCII: one byte per character, each its own code point.
bool IsAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
}

// The ASCII blanks: white space; no other ASCII character is a space separator.
bool IsAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Tab, line feed and their kin are control characters in Unicode, not space separators, so they
// are tested by value. The category test adds the others, such as the no-break space U+00A0.
bool IsBlank(char32_t c) {
  if (c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v')
    return true;
  return utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ZS;
}
} // namespace

KELUnicodeString KELUnicodeString::Format(const char *format, ...) {
  va_list args;
  va_start(args, format);
  KELUnicodeString result(KELString::FormatV(format, args));
  va_end(args);
  return result;
}

// Well-formed input is stored byte for byte; one invalid sequence sends the whole text through
// decoding and encoding.
void KELUnicodeString::BuildFromUTF8(std::string_view utf8) {
  if (IsAscii(utf8)) {
    _utf8.assign(utf8);
    return;
  }
  bool valid = true;
  auto *bytes = reinterpret_cast<const utf8proc_uint8_t *>(utf8.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(utf8.size());
  while (left > 0 && valid) {
    // Plain ASCII, most of what the platform builds texts from, is valid as it stands.
    if (*bytes < 0x80) {
      ++bytes;
      --left;
      continue;
    }
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &cp);
    valid = used > 0;
    // An error is reported as a negative value, which must not move the pointer back; `valid` then
    // ends the loop.
    bytes += used > 0 ? used : 0;
    left -= used > 0 ? used : 0;
  }
  // The bytes 61 FF 62 decode to a, U+FFFD, b and are stored as 61 EF BF BD 62.
  _utf8 = valid ? std::string(utf8) : Encode(Decode(utf8));
}

// Counts the bytes that do not have the continuation form 10xxxxxx, so each character counts once
// at its first byte: "é" is C3 A9 and gives 1.
int KELUnicodeString::GetLengthInChar() const {
  return static_cast<int>(
      std::count_if(_utf8.begin(), _utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Both texts are decoded so that the result is a character position: "a" in "éa" is found at 1,
// although it is byte 2.
int KELUnicodeString::Search(const KELUnicodeString &sub, int from) const {
  std::u32string chars = Decode(_utf8);
  if (from < 0 || static_cast<std::size_t>(from) > chars.size())
    return -1;
  auto at = chars.find(Decode(sub._utf8), static_cast<std::size_t>(from));
  return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

// A negative `start` becomes 0 with `length` unchanged, and a negative `length` means up to the
// end. Cutting code points cannot split a multi-byte character.
KELUnicodeString KELUnicodeString::SubString(int start, int length) const {
  std::u32string chars = Decode(_utf8);
  if (start < 0)
    start = 0;
  if (static_cast<std::size_t>(start) >= chars.size())
    return KELUnicodeString();
  std::size_t count = length < 0 ? std::u32string::npos : static_cast<std::size_t>(length);
  KELUnicodeString result;
  // Stored directly, since freshly encoded text needs no second validity check.
  result._utf8 = Encode(chars.substr(static_cast<std::size_t>(start), count));
  return result;
}

// Matching bytes is enough: in well-formed UTF-8 the first byte of a character never looks like a
// continuation byte, so a match cannot begin inside a character.
int KELUnicodeString::ReplaceSubString(const KELUnicodeString &old, const KELUnicodeString &replacement) {
  KELString bytes(_utf8);
  int replaced = bytes.ReplaceSubString(old._utf8, replacement._utf8);
  _utf8 = bytes.Str();
  return replaced;
}

// Inserted text is not searched again, and an empty `old` changes nothing and returns 0.
int KELUnicodeString::ReplaceAll(const KELUnicodeString &old, const KELUnicodeString &replacement) {
  KELString bytes(_utf8);
  int replaced = bytes.ReplaceAll(old._utf8, replacement._utf8);
  _utf8 = bytes.Str();
  return replaced;
}

KELUnicodeString &KELUnicodeString::Strip(KELStripMode mode) {
  if (IsAscii(_utf8)) {
    StripAscii(mode);
    return *this;
  }
  std::u32string chars = Decode(_utf8);
  if (mode == KELStripMode::AllBlanks) {
    std::erase_if(chars, IsBlank);
  } else {
    // BothEnds satisfies this test and the next. A text of blanks alone is emptied here, and the
    // leading step then finds nothing to erase.
    if (mode == KELStripMode::Trailing || mode == KELStripMode::BothEnds)
      while (!chars.empty() && IsBlank(chars.back()))
        chars.pop_back();
    if (mode == KELStripMode::Leading || mode == KELStripMode::BothEnds)
      chars.erase(chars.begin(), std::find_if_not(chars.begin(), chars.end(), IsBlank));
  }
  _utf8 = Encode(chars);
  return *this;
}

KELUnicodeString KELUnicodeString::Stripped(KELStripMode mode) const {
  KELUnicodeString copy(*this);
  return copy.Strip(mode);
}

// Tests single bytes, so the text must be pure ASCII, as Strip checks before calling; a blank such
// as U+00A0 spans two bytes and would be missed.
void KELUnicodeString::StripAscii(KELStripMode mode) {
  if (mode == KELStripMode::AllBlanks) {
    std::erase_if(_utf8, IsAsciiBlank);
    return;
  }
  if (mode == KELStripMode::Trailing || mode == KELStripMode::BothEnds)
    while (!_utf8.empty() && IsAsciiBlank(_utf8.back()))
      _utf8.pop_back();
  if (mode == KELStripMode::Leading || mode == KELStripMode::BothEnds)
    _utf8.erase(_utf8.begin(), std::find_if_not(_utf8.begin(), _utf8.end(), IsAsciiBlank));
}

// Each code point maps to exactly one other, so the character count stays the same, though the
// byte length may change; that is why the text is encoded anew.
KELUnicodeString &KELUnicodeString::ToLower() {
  if (IsAscii(_utf8)) {
    for (char &c : _utf8)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    return *this;
  }
  std::u32string chars = Decode(_utf8);
  for (char32_t &c : chars)
    c = static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
  _utf8 = Encode(chars);
  return *this;
}

KELUnicodeString &KELUnicodeString::ToUpper() {
  // Changing bytes in place works because ASCII letters map to ASCII letters of the same length.
  if (IsAscii(_utf8)) {
    for (char &c : _utf8)
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return *this;
  }
  std::u32string chars = Decode(_utf8);
  for (char32_t &c : chars)
    c = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
  _utf8 = Encode(chars);
  return *this;
}
