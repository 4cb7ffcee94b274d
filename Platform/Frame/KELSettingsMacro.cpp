//===- KELSettingsMacro.cpp - The macro file of setting values ------------===//
#include "KELSettingsMacro.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace {
// Turns setting entries into macro text and back, line by line. Write quotes names and texts and
// starts a repository line when the repository changes. Parse checks the header, then gives each
// line that is not blank or a comment to a LineReader, whose position is shared by the reading
// helpers. These report failure through a reason text, to which Parse adds the line and column.
// The type words and escapes of the writing and reading sides must stay matched.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '"':
      out += "\\\"";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      // The buffer fits the result exactly: backslash, x, two digits and the terminating null, so
      // byte 1 becomes \x01. Bytes from 0x80 up are copied unchanged, which keeps UTF-8 sequences
      // whole.
      if (c < 0x20 || c == 0x7f) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
      } else {
        out += static_cast<char>(c);
      }
    }
  }
  return out + "\"";
}

std::string Number(int v) { return std::to_string(v); }
std::string Number(unsigned int v) { return std::to_string(v); }
// Nine significant digits are enough to restore a finite float exactly, and 17 a finite double:
// 0.1 as a double is written 0.10000000000000001, and 0.5 simply as 0.5.
std::string Number(float v) { return KELString::Format("%.9g", static_cast<double>(v)).Str(); }
std::string Number(double v) { return KELString::Format("%.17g", v).Str(); }

// Gives the type word and the values of a set line, with one overload for each kind of value.
// std::visit needs the monostate overload to compile, although Write handles that case before
// visiting.
struct ValueText {
  std::string operator()(const std::monostate &) const { return {}; }
  std::string operator()(const KELListVal<unsigned int> &v) const { return Join("unsigned", v); }
  std::string operator()(const KELListValint &v) const { return Join("int", v); }
  std::string operator()(const KELListVal<float> &v) const { return Join("float", v); }
  std::string operator()(const KELListValdouble &v) const { return Join("double", v); }
  std::string operator()(const KELListValKELUnicodeString &v) const {
    std::string out = "text";
    for (const KELUnicodeString &text : v)
      out += " " + Quoted(text.ConvertToUTF8());
    return out;
  }
  template <typename T> static std::string Join(const char *type, const KELListVal<T> &values) {
    std::string out = type;
    for (const T &value : values)
      out += " " + Number(value);
    return out;
  }
};

/// Reads the tokens of one line; Column() is where the last token began, so
/// that a refusal points at what was refused.
class LineReader {
public:
  explicit LineReader(std::string_view line) : _line(line) {}

  // Columns count bytes from 1, so a token starting at offset 4 is reported as column 5.
  int Column() const { return static_cast<int>(_tokenStart) + 1; }
  bool AtEnd() {
    SkipBlanks();
    return _at >= _line.size();
  }

  // Takes everything up to the next blank, quotes included, and returns false only at the end of
  // the line.
  bool Word(std::string &word) {
    SkipBlanks();
    const std::size_t start = _tokenStart = _at;
    while (_at < _line.size() && _line[_at] != ' ' && _line[_at] != '\t')
      ++_at;
    word.assign(_line.substr(start, _at - start));
    return !word.empty();
  }

  // Decodes one quoted text and leaves the position just after the closing quote. On failure the
  // text may hold the part decoded so far, so callers must drop it.
  bool QuotedText(std::string &text, std::string &reason) {
    SkipBlanks();
    _tokenStart = _at;
    if (_at >= _line.size() || _line[_at] != '"')
      return reason = "a text in double quotes is expected", false;
    text.clear();
    for (++_at; _at < _line.size(); ++_at) {
      char c = _line[_at];
      if (c == '"') {
        ++_at;
        return true;
      }
      if (c != '\\') {
        text += c;
        continue;
      }
      if (!Escape(text, reason))
        return false;
    }
    return reason = "the text has no closing double quote", false;
  }

private:
  // Called with the position on the backslash; on success it leaves it on the last character of
  // the escape, because the loop in QuotedText then steps past it.
  bool Escape(std::string &text, std::string &reason) {
    if (++_at >= _line.size())
      return reason = "the text ends inside an escape", false;
    switch (_line[_at]) {
    case '\\':
      text += '\\';
      return true;
    case '"':
      text += '"';
      return true;
    case 'n':
      text += '\n';
      return true;
    case 'r':
      text += '\r';
      return true;
    case 't':
      text += '\t';
      return true;
    case 'x': {
      unsigned value = 0;
      auto [end, failure] =
          std::from_chars(_line.data() + _at + 1, _line.data() + std::min(_at + 3, _line.size()), value, 16);
      // The end test refuses a single digit: in \x4G parsing stops after the 4, one short of the
      // required end. For \x41 the value is 65 and the position moves on by 2 to the last digit.
      if (failure != std::errc() || end != _line.data() + _at + 3)
        return reason = "\\x takes two hexadecimal digits", false;
      text += static_cast<char>(value);
      _at += 2;
      return true;
    }
    default:
      return reason = "unknown escape", false;
    }
  }
  void SkipBlanks() {
    while (_at < _line.size() && (_line[_at] == ' ' || _line[_at] == '\t'))
      ++_at;
  }

  std::string_view _line;
  std::size_t _at = 0;
  std::size_t _tokenStart = 0;
};

// The whole word must be consumed and fit T: as int, 10 is accepted, while 10px and 0.5 stop early
// and 99999999999 is out of range. An unsigned value takes no minus sign.
template <typename T> bool ParseNumber(const std::string &word, T &value) {
  const char *end = word.data() + word.size();
  auto [stop, failure] = std::from_chars(word.data(), end, value);
  return failure == std::errc() && stop == end;
}

template <typename T> bool ReadNumbers(LineReader &reader, KELProfileValue &value, std::string &reason) {
  KELListVal<T> list;
  while (!reader.AtEnd()) {
    std::string word;
    reader.Word(word);
    T number{};
    if (!ParseNumber(word, number))
      return reason = "\"" + word + "\" is not a number of the setting's type", false;
    list.Append(number);
  }
  if (list.IsEmpty())
    return reason = "a setting needs at least one value", false;
  value = std::move(list);
  return true;
}

bool ReadTexts(LineReader &reader, KELProfileValue &value, std::string &reason) {
  KELListValKELUnicodeString list;
  while (!reader.AtEnd()) {
    std::string text;
    if (!reader.QuotedText(text, reason))
      return false;
    list.Append(KELUnicodeString(std::string_view(text)));
  }
  if (list.IsEmpty())
    return reason = "a setting needs at least one value", false;
  value = std::move(list);
  return true;
}

bool ReadValue(const std::string &type, LineReader &reader, KELProfileValue &value, std::string &reason) {
  if (type == "int")
    return ReadNumbers<int>(reader, value, reason);
  if (type == "unsigned")
    return ReadNumbers<unsigned int>(reader, value, reason);
  if (type == "float")
    return ReadNumbers<float>(reader, value, reason);
  if (type == "double")
    return ReadNumbers<double>(reader, value, reason);
  if (type == "text")
    return ReadTexts(reader, value, reason);
  return reason = "unknown type \"" + type + "\" (int, unsigned, float, double or text)", false;
}

bool Refuse(std::string &reason, const char *why) {
  reason = why;
  return false;
}

bool ReadRepositoryLine(LineReader &reader, KELString &repository, std::string &reason) {
  std::string name;
  if (!reader.QuotedText(name, reason))
    return false;
  if (name.empty())
    return Refuse(reason, "the repository name is empty");
  if (!reader.AtEnd())
    return Refuse(reason, "nothing may follow the repository name");
  repository = name;
  return true;
}

bool ReadSetLine(LineReader &reader, const KELString &repository, std::vector<KELSettingsMacro::Entry> &entries,
                 std::string &reason) {
  // An empty name can only mean that no repository line came before, since ReadRepositoryLine
  // refuses empty names.
  if (repository.IsEmpty())
    return Refuse(reason, "\"set\" before any \"repository\"");
  std::string name, type;
  if (!reader.QuotedText(name, reason))
    return false;
  if (name.empty())
    return Refuse(reason, "the setting name is empty");
  if (!reader.Word(type))
    return Refuse(reason, "the type is missing");
  KELProfileValue value;
  if (!ReadValue(type, reader, value, reason))
    return false;
  entries.push_back({repository, name, std::move(value)});
  return true;
}

/// One line that is not a comment; `repository` is the one in force.
bool ReadLine(std::string_view line, KELString &repository, std::vector<KELSettingsMacro::Entry> &entries,
              std::string &reason, int &column) {
  LineReader reader(line);
  std::string keyword;
  reader.Word(keyword);
  bool read = false;
  if (keyword == "repository")
    read = ReadRepositoryLine(reader, repository, reason);
  else if (keyword == "set")
    read = ReadSetLine(reader, repository, entries, reason);
  else
    reason = "\"" + keyword + "\" is not \"repository\" or \"set\"";
  column = reader.Column();
  return read;
}
} // namespace

std::string KELSettingsMacro::Write(const std::vector<Entry> &entries) {
  std::string out = std::string(Header) + "\n";
  const KELString *repository = nullptr;
  for (const Entry &entry : entries) {
    if (!repository || *repository != entry.repository) {
      out += "repository " + Quoted(entry.repository.View()) + "\n";
      // Points into the caller's entries, which stay unchanged during the loop. Entries of
      // repositories A, A, B, A give three repository lines, as their order is kept.
      repository = &entry.repository;
    }
    // The note is a comment, so Parse skips it and running the macro leaves that setting alone.
    // Quoting keeps a line break in the name from ending the comment early.
    if (std::holds_alternative<std::monostate>(entry.value))
      out += "# no value: " + Quoted(entry.name.View()) + "\n";
    else
      out += "set " + Quoted(entry.name.View()) + " " + std::visit(ValueText{}, entry.value) + "\n";
  }
  return out;
}

bool KELSettingsMacro::Parse(std::string_view text, const KELString &origin, std::vector<Entry> &entries,
                             KELString &error) {
  std::vector<Entry> read;
  KELString repository;
  int lineNumber = 0;
  std::size_t start = 0;
  // The <= lets a last line without a line break be read, and makes an empty text one empty line
  // that fails the header check. After the last line, start is set past the end to stop the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    ++lineNumber;
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    if (lineNumber == 1) {
      if (line != Header) {
        error = origin + ": line 1, column 1: not a settings macro (the first line is \"" + Header + "\")";
        return false;
      }
      continue;
    }
    // On a blank line find_first_not_of returns npos; the min cuts it to the line length, which
    // gives empty content instead of an out-of-range substr.
    std::string_view content = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    if (content.empty() || content.front() == '#')
      continue;
    std::string reason;
    int column = 1;
    // The full line, not content, is passed on so that columns count the leading blanks.
    if (!ReadLine(line, repository, read, reason, column)) {
      error =
          KELString::Format("%s: line %d, column %d: %s", origin.ConvertToChar(), lineNumber, column, reason.c_str());
      return false;
    }
  }
  entries = std::move(read);
  return true;
}
