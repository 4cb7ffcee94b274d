//===- KELCatalogFile.cpp - The entries of one catalog file ---------------===//
#include "KELCatalogFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

constexpr bool IsForbiddenInKey(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f || c == ' ' || c == '=' || c == '"' || c == ';' || c == '/';
}

constexpr bool EndsKey(char c) { return IsBlank(c) || c == '=' || c == '"' || c == ';'; }

constexpr bool StopsText(char c) { return c == '"' || c == '\\' || c == '\n'; }

/// One flag per byte value, from a test of the byte; a parser's inner loops
/// look a byte up instead of testing it.
struct ByteTable {
  explicit constexpr ByteTable(bool (*test)(char)) {
    for (int byte = 0; byte < 256; ++byte)
      flags[byte] = test(static_cast<char>(byte));
  }
  bool operator[](char c) const { return flags[static_cast<unsigned char>(c)]; }
  bool flags[256] = {};
};

constexpr ByteTable kEndsKey(EndsKey);
constexpr ByteTable kForbiddenInKey(IsForbiddenInKey);
constexpr ByteTable kStopsText(StopsText);

/// Whether `key` passes every rule of KELCatalogFile::KeyProblem, told in one pass.
bool IsWellFormedKey(std::string_view key) {
  if (key.empty() || key.front() == '.' || key.back() == '.')
    return false;
  bool afterDot = false;
  for (char c : key) {
    if (kForbiddenInKey[c] || (afterDot && c == '.'))
      return false;
    afterDot = c == '.';
  }
  return true;
}

// At least as many as the entries of `text`: each entry ends with ";".
std::size_t MostEntries(std::string_view text) {
  std::size_t count = 0;
  for (const char *at = text.data(), *end = text.data() + text.size();
       (at = static_cast<const char *>(std::memchr(at, ';', static_cast<std::size_t>(end - at)))) != nullptr; ++at)
    ++count;
  return count;
}

std::string Printable(char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte != 0x7f)
    return std::string(1, c);
  char code[8];
  std::snprintf(code, sizeof code, "\\x%02X", byte);
  return code;
}
} // namespace

/// Reads the entries of a catalog text one after the other.
class KELCatalogFileParser {
public:
  KELCatalogFileParser(std::string_view text, const std::string &fileName, KELCatalogFile &catalog)
      : _text(text), _fileName(fileName), _catalog(catalog) {
    if (_text.starts_with("\xEF\xBB\xBF"))
      _at = 3;
  }

  void Run() {
    while (SkipBlanksAndComments() && !AtEnd()) {
      int entryLine = _line;
      std::string problem = ReadEntry();
      if (!problem.empty())
        Recover(entryLine, problem);
    }
  }

private:
  bool AtEnd() const { return _at >= _text.size(); }
  char Peek(std::size_t ahead = 0) const { return _at + ahead < _text.size() ? _text[_at + ahead] : '\0'; }
  void Advance() {
    if (_text[_at++] == '\n')
      ++_line;
  }

  /// Skips blanks and comments; false after an unclosed block comment (reported).
  bool SkipBlanksAndComments() {
    while (!AtEnd()) {
      if (IsBlank(Peek())) {
        Advance();
      } else if (Peek() == '/' && Peek(1) == '/') {
        while (!AtEnd() && Peek() != '\n')
          Advance();
      } else if (Peek() == '/' && Peek(1) == '*') {
        int start = _line;
        _at += 2;
        while (!AtEnd() && !(Peek() == '*' && Peek(1) == '/'))
          Advance();
        if (AtEnd()) {
          _catalog.AddProblem(_fileName, start, "comment opened with /* is never closed");
          return false;
        }
        _at += 2;
      } else {
        return true;
      }
    }
    return true;
  }

  /// Reads one entry; an empty result when it was stored, else what is wrong.
  std::string ReadEntry() {
    int line = _line;
    // A key holds no line feed (a blank ends it), so no line is counted on the way.
    std::size_t keyStart = _at;
    while (!AtEnd() && !kEndsKey[_text[_at]])
      ++_at;
    std::string_view keyText = _text.substr(keyStart, _at - keyStart);
    if (keyText.empty())
      return std::string("a key is expected before \"") + Printable(Peek()) + "\"";
    if (!IsWellFormedKey(keyText))
      if (std::string problem = KELCatalogFile::KeyProblem(keyText); !problem.empty())
        return problem;
    std::string key(keyText);
    SkipBlanksAndComments();
    if (Peek() != '=')
      return "\"=\" is expected after the key \"" + key + "\"";
    Advance();
    SkipBlanksAndComments();
    if (Peek() != '"')
      return "a text in double quotes is expected after \"" + key + " =\"";
    std::string text;
    if (std::string problem = ReadQuotedText(text); !problem.empty())
      return problem;
    SkipBlanksAndComments();
    if (Peek() != ';')
      return "\";\" is expected after the text of \"" + key + "\"";
    Advance();
    _catalog.Add(std::move(key), std::move(text), line, _fileName);
    return {};
  }

  std::string ReadQuotedText(std::string &text) {
    Advance();
    while (!AtEnd()) {
      std::size_t plain = _at;
      while (plain < _text.size() && !kStopsText[_text[plain]])
        ++plain;
      text.append(_text.substr(_at, plain - _at));
      _at = plain;
      if (AtEnd())
        break;
      char c = Peek();
      if (c == '"') {
        Advance();
        return {};
      }
      if (c == '\n')
        return "the text is not closed on its line (write \\n for a line feed)";
      bool known = Peek(1) == '"' || Peek(1) == '\\' || Peek(1) == 'n';
      text += known ? (Peek(1) == 'n' ? '\n' : Peek(1)) : c;
      _at += known ? 2 : 1;
    }
    return "the text is not closed before the end of the file";
  }

  /// Reports the problem and goes on at a line the entry did not start on:
  /// the line where the problem was seen when the entry ran onto it, else the next one.
  void Recover(int entryLine, const std::string &problem) {
    _catalog.AddProblem(_fileName, _line, problem + "; entry ignored");
    if (_line > entryLine) {
      while (_at > 0 && _text[_at - 1] != '\n')
        --_at;
      return;
    }
    while (!AtEnd() && Peek() != '\n')
      Advance();
  }

  std::string_view _text;
  const std::string &_fileName;
  KELCatalogFile &_catalog;
  std::size_t _at = 0;
  int _line = 1;
};

KELCatalogFile KELCatalogFile::Parse(std::string_view text, const std::string &fileName) {
  KELCatalogFile catalog;
  // Room for every entry at once, so that the table does not grow while it
  // is filled; a file of many entries (or of many ";") grows it past a bound.
  constexpr std::size_t kMostReserved = 4096;
  std::size_t most = std::min(MostEntries(text), kMostReserved);
  catalog._entries.reserve(most);
  catalog._keys.reserve(most);
  KELCatalogFileParser(text, fileName, catalog).Run();
  return catalog;
}

const std::string *KELCatalogFile::Find(std::string_view key) const {
  auto found = _entries.find(key);
  return found == _entries.end() ? nullptr : &found->second.first;
}

void KELCatalogFile::Add(std::string key, std::string text, int line, const std::string &fileName) {
  auto [entry, added] = _entries.try_emplace(key, std::move(text), line);
  if (!added) {
    AddProblem(fileName, line,
               "key \"" + key + "\" is already defined at line " + std::to_string(entry->second.second) +
                   "; this definition is ignored");
    return;
  }
  _keys.push_back(std::move(key));
}

void KELCatalogFile::AddProblem(const std::string &fileName, int line, const std::string &what) {
  _problems.Append(KELString(fileName + ":" + std::to_string(line) + ": " + what));
}

std::string KELCatalogFile::KeyProblem(std::string_view key) {
  if (key.empty())
    return "GetCatalogMsg() called with a bad key format: the key is empty";
  for (char c : key)
    if (IsForbiddenInKey(c))
      return "Character '" + Printable(c) + "' can't be used in a key: \"" + std::string(key) + "\"";
  if (key.front() == '.' || key.back() == '.' || key.find("..") != std::string_view::npos)
    return "GetCatalogMsg() called with a bad key format: \"" + std::string(key) + "\"";
  return {};
}

std::string KELCatalogFile::SubstituteParameters(std::string_view text, const std::vector<std::string_view> &params) {
  if (params.empty())
    return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = text.find("/p"); at != std::string_view::npos; at = text.find("/p", at + 1)) {
    if (at + 2 >= text.size() || text[at + 2] < '1' || text[at + 2] > '9')
      continue;
    auto index = static_cast<std::size_t>(text[at + 2] - '1');
    if (index >= params.size())
      continue;
    result.append(text.substr(copied, at - copied));
    result.append(params[index]);
    copied = at + 3;
    at += 2;
  }
  result.append(text.substr(copied));
  return result;
}
