//===- KELAfrAccentFolding.cpp - Accents folded for the search ------------===//
#include "KELAfrAccentFolding.h"

#include "KELPlatformQueries.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {
struct Letter {
  char32_t letter;
  const char *plain;
};

struct LanguageTable {
  const char *language;
  std::vector<Letter> letters;
};

// The tables, in the order the languages are tested; each keeps its letters in
// its own order. No replacement holds a letter of its table, so replacing each
// letter in one pass gives what replacing them one after the other would.
const std::array<LanguageTable, 5> &Tables() {
  static const std::array<LanguageTable, 5> tables{{
      {"French",
       {{U'\u00E0', "a"}, {U'\u00E2', "a"}, {U'\u00E4', "a"}, {U'\u00E7', "c"}, {U'\u00E9', "e"},  {U'\u00E8', "e"},
        {U'\u00EA', "e"}, {U'\u00EB', "e"}, {U'\u00EE', "i"}, {U'\u00EF', "i"}, {U'\u00F4', "o"},  {U'\u00F6', "o"},
        {U'\u00FB', "u"}, {U'\u00F9', "u"}, {U'\u00FC', "u"}, {U'\u00FF', "y"}, {U'\u00E6', "ae"}, {U'\u0153', "oe"},
        {U'\u00C0', "A"}, {U'\u00C2', "A"}, {U'\u00C4', "A"}, {U'\u00C7', "C"}, {U'\u00C9', "E"},  {U'\u00C8', "E"},
        {U'\u00CA', "E"}, {U'\u00CB', "E"}, {U'\u00CF', "I"}, {U'\u00CE', "I"}, {U'\u00D4', "O"},  {U'\u00D6', "O"},
        {U'\u00D9', "U"}, {U'\u00DB', "U"}, {U'\u00DC', "U"}, {U'\u0178', "Y"}, {U'\u00C6', "AE"}, {U'\u0152', "OE"}}},
      {"Italian",
       {{U'\u00E0', "a"},
        {U'\u00E8', "e"},
        {U'\u00E9', "e"},
        {U'\u00EC', "i"},
        {U'\u00F2', "o"},
        {U'\u00F9', "u"},
        {U'\u00C0', "A"},
        {U'\u00C8', "E"},
        {U'\u00C9', "E"},
        {U'\u00CC', "I"},
        {U'\u00D2', "O"},
        {U'\u00D9', "U"}}},
      {"Spanish",
       {{U'\u00E1', "a"},
        {U'\u00E9', "e"},
        {U'\u00ED', "i"},
        {U'\u00F3', "o"},
        {U'\u00FA', "u"},
        {U'\u00FC', "u"},
        {U'\u00F1', "n"},
        {U'\u00C1', "A"},
        {U'\u00C9', "E"},
        {U'\u00CD', "I"},
        {U'\u00D3', "O"},
        {U'\u00DA', "U"},
        {U'\u00DC', "U"},
        {U'\u00D1', "N"}}},
      {"German",
       {{U'\u00E4', "ae"},
        {U'\u00F6', "oe"},
        {U'\u00FC', "ue"},
        {U'\u00DF', "ss"},
        {U'\u00C4', "Ae"},
        {U'\u00D6', "Oe"},
        {U'\u00DC', "Ue"},
        {U'\u1E9E', "SS"}}},
      {"Russian", {{U'\u0451', "\u0435"}, {U'\u0401', "\u0415"}}},
  }};
  return tables;
}

std::unique_ptr<KELAfrAccentFolding> &ProcessFolding() {
  static std::unique_ptr<KELAfrAccentFolding> folding;
  return folding;
}

/// Set by ForgetProcessTable: the table of the process is read again, in
/// place, since the records and sessions of the process refer to it.
bool &ProcessFoldingForgotten() {
  static bool forgotten = false;
  return forgotten;
}

/// The code point of the UTF-8 sequence at `at` (valid: KELUnicodeString
/// keeps only valid text) and its length in bytes.
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t &length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + length > text.size()) {
    length = 1;
    return lead;
  }
  char32_t point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i)
    point = (point << 6) | (byte(i) & 0x3F);
  return point;
}
} // namespace

KELAfrAccentFolding::KELAfrAccentFolding(const KELString &language) {
  for (const LanguageTable &table : Tables())
    if (language == table.language) {
      for (const Letter &letter : table.letters)
        _letters.push_back({letter.letter, letter.plain});
      return;
    }
}

void KELAfrAccentFolding::GetAccentCharacterFreeString(KELUnicodeString &text) { OfProcess().Fold(text); }

const KELAfrAccentFolding &KELAfrAccentFolding::OfProcess() {
  std::unique_ptr<KELAfrAccentFolding> &folding = ProcessFolding();
  if (!folding)
    folding = std::make_unique<KELAfrAccentFolding>(GetUserInterfaceLanguageName());
  else if (ProcessFoldingForgotten())
    *folding = KELAfrAccentFolding(GetUserInterfaceLanguageName());
  ProcessFoldingForgotten() = false;
  return *folding;
}

void KELAfrAccentFolding::ForgetProcessTable() { ProcessFoldingForgotten() = true; }

const KELAfrAccentFolding &KELAfrAccentFolding::Current() const {
  return this == ProcessFolding().get() ? OfProcess() : *this;
}

void KELAfrAccentFolding::Fold(KELUnicodeString &text) const {
  if (text.IsEmpty() || _letters.empty())
    return;
  text = KELUnicodeString(std::string_view(Folded(text.ConvertToUTF8())));
}

std::string KELAfrAccentFolding::Folded(std::string_view text) const {
  std::string folded;
  folded.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // Every letter of the tables is beyond ASCII: runs of ASCII are copied whole.
    const std::size_t plainEnd = AsciiRunEnd(text, at);
    folded.append(text.substr(at, plainEnd - at));
    at = plainEnd;
    if (at == text.size())
      break;
    std::size_t length = 1;
    const char32_t letter = DecodeAt(text, at, length);
    if (const std::string_view *plain = PlainOf(letter))
      folded.append(*plain);
    else
      folded.append(text.substr(at, length));
    at += length;
  }
  return folded;
}

std::size_t KELAfrAccentFolding::AsciiRunEnd(std::string_view text, std::size_t from) {
  // Eight bytes at a time while none of them has its high bit set.
  constexpr std::uint64_t highBits = 0x8080808080808080ull;
  while (from + sizeof(std::uint64_t) <= text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + from, sizeof word);
    if (word & highBits)
      break;
    from += sizeof word;
  }
  while (from < text.size() && static_cast<unsigned char>(text[from]) < 0x80)
    ++from;
  return from;
}

const std::string_view *KELAfrAccentFolding::PlainOf(char32_t letter) const {
  for (const Replacement &replacement : _letters)
    if (replacement.letter == letter)
      return &replacement.plain;
  return nullptr;
}
