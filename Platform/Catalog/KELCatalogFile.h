//===- KELCatalogFile.h - The entries of one catalog file --------*- C++ -*-===//
#pragma once

#include "KELString.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The entries of one message (".KELNls") or resource (".KELRsc") file.
///
/// The text is UTF-8: entries `Key = "text";`, blanks and line breaks between
/// the parts, `//` line and `/* */` block comments. Inside a text, \" is a
/// double quote, \\ a backslash and \n a line feed; any other backslash stays
/// as written. A text ends on its own line. A malformed entry is recorded as a
/// problem with its file and line and skipped; parsing goes on at the next
/// line, so the entries around it stay usable. A key defined twice keeps its
/// first text.
class KELCatalogFile {
public:
  /// Parses `text`; `fileName` names the file in the problems.
  static KELCatalogFile Parse(std::string_view text, const std::string &fileName);

  /// The text of `key`, or null.
  const std::string *Find(std::string_view key) const;
  /// The keys in the order of the file.
  const std::vector<std::string> &Keys() const { return _keys; }
  /// One "file:line: what is wrong" per malformed entry.
  const KELListValKELString &Problems() const { return _problems; }

  /// Why `key` cannot be a key, or an empty text when it can. A key is a
  /// non-empty run of characters other than blanks, control characters, "=",
  /// "\"", ";" and "/", neither starting nor ending with "." and without "..".
  static std::string KeyProblem(std::string_view key);

  /// `text` with "/p1" to "/p9" replaced by `params[0]` to `params[8]`, as far
  /// as `params` reaches; other markers stay. Substituted texts are not scanned again.
  static std::string SubstituteParameters(std::string_view text, const std::vector<std::string_view> &params);

private:
  /// Looks keys up as views. Not declared noexcept on purpose: the table
  /// then keeps each key's hash beside it, so that a probe passing other
  /// keys of its bucket compares their hashes instead of hashing them again.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };

  void Add(std::string key, std::string text, int line, const std::string &fileName);
  void AddProblem(const std::string &fileName, int line, const std::string &what);

  std::vector<std::string> _keys;
  std::unordered_map<std::string, std::pair<std::string, int>, Hash, std::equal_to<>> _entries;
  KELListValKELString _problems;

  friend class KELCatalogFileParser;
};
