//===- KELString.cpp - 8-bit text of the platform -------------------------===//
#include "KELString.h"

#include "KELCLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {
// Searches, cuts, replaces, strips, maps case and splits on one byte string, with positions in
// bytes. Formatting measures first and writes second, under the "C" locale. Blank tests and case
// mapping touch ASCII alone, so the bytes of multi-byte UTF-8 characters pass through unchanged.
// Stripping and case mapping edit in place and return the string itself, so calls can be chained.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

KELString KELString::Format(const char *format, ...) {
  va_list args;
  va_start(args, format);
  KELString result = FormatV(format, args);
  va_end(args);
  return result;
}

KELString KELString::FormatV(const char *format, va_list args) {
  // Covers both passes, so the measured length fits the written text; its destructor restores the
  // caller's locale on every return.
  KELCLocale cLocale;
  va_list copy;
  // Measuring uses up an argument list, so it works on a copy and leaves `args` for the writing
  // pass.
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Zero is an empty output and a negative value a formatting error; both give an empty string.
  if (needed <= 0)
    return KELString();
  // The extra byte holds the terminator that vsnprintf writes; the resize below drops it.
  std::string text(static_cast<std::size_t>(needed) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<std::size_t>(needed));
  return KELString(std::move(text));
}

int KELString::Search(std::string_view sub, int from) const {
  // `from` may equal the length: an empty `sub` is found there.
  if (from < 0 || static_cast<std::size_t>(from) > _text.size())
    return -1;
  auto at = _text.find(sub, static_cast<std::size_t>(from));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int KELString::SearchLast(std::string_view sub) const {
  auto at = _text.rfind(sub);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

KELString KELString::SubString(int start, int length) const {
  // The length is not shortened to match: start -2 with length 3 on "abcdef" gives "abc".
  if (start < 0)
    start = 0;
  if (static_cast<std::size_t>(start) >= _text.size())
    return KELString();
  std::size_t count = length < 0 ? std::string::npos : static_cast<std::size_t>(length);
  return KELString(_text.substr(static_cast<std::size_t>(start), count));
}

int KELString::ReplaceSubString(std::string_view old, std::string_view replacement, int from) {
  if (old.empty())
    return 0;
  int at = Search(old, from);
  if (at < 0)
    return 0;
  _text.replace(static_cast<std::size_t>(at), old.size(), replacement);
  return 1;
}

int KELString::ReplaceAll(std::string_view old, std::string_view replacement) {
  // An empty pattern matches at every position, so the loop below would never end.
  if (old.empty())
    return 0;
  int count = 0;
  std::size_t at = 0;
  while ((at = _text.find(old, at)) != std::string::npos) {
    _text.replace(at, old.size(), replacement);
    // Going on behind the inserted text keeps it from matching again: replacing "a" by "aa" in
    // "ab" gives "aab" and a count of 1.
    at += replacement.size();
    ++count;
  }
  return count;
}

KELString &KELString::Strip(KELStripMode mode) {
  if (mode == KELStripMode::AllBlanks) {
    std::erase_if(_text, IsBlank);
    return *this;
  }
  if (mode == KELStripMode::Trailing || mode == KELStripMode::BothEnds)
    while (!_text.empty() && IsBlank(_text.back()))
      _text.pop_back();
  if (mode == KELStripMode::Leading || mode == KELStripMode::BothEnds) {
    auto first = std::find_if_not(_text.begin(), _text.end(), IsBlank);
    _text.erase(_text.begin(), first);
  }
  return *this;
}

KELString KELString::Stripped(KELStripMode mode) const {
  KELString copy(*this);
  return copy.Strip(mode);
}

KELString &KELString::ToLower() {
  std::transform(_text.begin(), _text.end(), _text.begin(), LowerAscii);
  return *this;
}

KELString &KELString::ToUpper() {
  std::transform(_text.begin(), _text.end(), _text.begin(), UpperAscii);
  return *this;
}

bool KELString::IsEqualIgnoringCase(std::string_view other) const {
  return _text.size() == other.size() && std::equal(_text.begin(), _text.end(), other.begin(),
                                                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

// There is one piece more than there are separators: "a,,b" gives "a", "" and "b", and an empty
// text gives one empty piece.
KELListValKELString KELString::Split(char separator) const {
  KELListValKELString pieces;
  std::size_t start = 0;
  for (;;) {
    auto at = _text.find(separator, start);
    pieces.Append(KELString(_text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos)
      break;
    start = at + 1;
  }
  return pieces;
}
