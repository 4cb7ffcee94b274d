//===- KELScriptText.cpp - Texts between UTF-8 and the script engine ------===//
#include "KELScriptText.h"

#include <utf8proc.h>

namespace {
constexpr utf8proc_int32_t kFirstSupplementary = 0x10000;
constexpr utf8proc_int32_t kHighSurrogate = 0xD800;
constexpr utf8proc_int32_t kLowSurrogate = 0xDC00;
constexpr utf8proc_int32_t kReplacement = 0xFFFD;

// utf8proc_encode_char writes a surrogate as three bytes instead of refusing it; ToEngine relies
// on that.
void Append(std::string &out, utf8proc_int32_t codePoint) {
  utf8proc_uint8_t bytes[4];
  auto length = utf8proc_encode_char(codePoint, bytes);
  out.append(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(length));
}

// The surrogate written as the three bytes at `text[at]`, or 0.
utf8proc_int32_t SurrogateAt(std::string_view text, std::size_t at) {
  // The size test also covers an `at` beyond the end, which FromEngine passes when it looks for a
  // second half after the last sequence.
  if (at + 3 > text.size() || static_cast<unsigned char>(text[at]) != 0xED)
    return 0;
  auto second = static_cast<unsigned char>(text[at + 1]);
  auto third = static_cast<unsigned char>(text[at + 2]);
  // After 0xED, a second byte from 0x80 to 0x9F belongs to an ordinary character, U+D000 to
  // U+D7FF; from 0xA0 it makes a surrogate.
  if (second < 0xA0 || second > 0xBF || (third & 0xC0) != 0x80)
    return 0;
  // ED A0 BD gives 0xD000 | 0x800 | 0x3D, that is 0xD83D.
  return 0xD000 | ((second & 0x3F) << 6) | (third & 0x3F);
}

bool IsHigh(utf8proc_int32_t surrogate) { return surrogate >= kHighSurrogate && surrogate < kLowSurrogate; }
bool IsLow(utf8proc_int32_t surrogate) { return surrogate >= kLowSurrogate && surrogate <= 0xDFFF; }

// Most texts hold no lead byte of a four-byte sequence (nor of a surrogate):
// they are the same in both forms.
bool HasByteFrom(std::string_view text, unsigned char lowest) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= lowest)
      return true;
  return false;
}
} // namespace

std::string KELScriptText::ToEngine(std::string_view utf8) {
  if (!HasByteFrom(utf8, 0xF0))
    return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    utf8proc_int32_t codePoint = 0;
    auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t *>(utf8.data() + at),
                                   static_cast<utf8proc_ssize_t>(utf8.size() - at), &codePoint);
    // Shorter sequences are copied unchanged. An invalid byte is copied alone, so the loop still
    // advances and decoding resumes at the next byte.
    if (length <= 0 || codePoint < kFirstSupplementary) {
      std::size_t copied = length > 0 ? static_cast<std::size_t>(length) : 1;
      out.append(utf8.substr(at, copied));
      at += copied;
      continue;
    }
    // U+1F600 leaves the offset 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits 0x200
    // give 0xDE00.
    utf8proc_int32_t offset = codePoint - kFirstSupplementary;
    Append(out, kHighSurrogate + (offset >> 10));
    Append(out, kLowSurrogate + (offset & 0x3FF));
    at += static_cast<std::size_t>(length);
  }
  return out;
}

std::string KELScriptText::FromEngine(std::string_view engine) {
  // A quick filter only: 0xED also leads ordinary characters and higher bytes pass too, so the
  // loop checks each position.
  if (!HasByteFrom(engine, 0xED))
    return std::string(engine);
  std::string out;
  out.reserve(engine.size());
  std::size_t at = 0;
  while (at < engine.size()) {
    utf8proc_int32_t first = SurrogateAt(engine, at);
    if (!first) {
      out.push_back(engine[at++]);
      continue;
    }
    utf8proc_int32_t second = SurrogateAt(engine, at + 3);
    if (IsHigh(first) && IsLow(second)) {
      Append(out, kFirstSupplementary + ((first - kHighSurrogate) << 10) + (second - kLowSurrogate));
      at += 6;
    } else {
      // Only the first surrogate is consumed, since the next may begin a pair of its own: D83D
      // D83D DE00 becomes U+FFFD, then U+1F600.
      Append(out, kReplacement);
      at += 3;
    }
  }
  return out;
}
