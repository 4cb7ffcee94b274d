//===- KELCAfrMessageReference.cpp - A catalog message named by a component file ===//
#include "KELCAfrMessageReference.h"

#include "KELCatalogFile.h"
#include "KELMsgCatalog.h"

#include <cctype>

namespace {
bool IsCatalogName(std::string_view name) {
  if (name.empty())
    return false;
  // The characters are read as unsigned because std::isalnum is undefined for negative values,
  // which plain chars of non-ASCII text can have.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-')
      return false;
  return true;
}
} // namespace

std::optional<KELCAfrMessageReference> KELCAfrMessageReference::Parse(const std::string &reference,
                                                                      std::string &error) {
  // Only the first dot separates: "MePreferences.Window.Title" gives the catalog "MePreferences"
  // and the key "Window.Title".
  std::size_t dot = reference.find('.');
  std::string_view catalog = std::string_view(reference).substr(0, dot);
  // Without a dot the key must be set empty by hand: npos + 1 wraps to 0, and substr would return
  // the whole reference as the key.
  std::string key = dot == std::string::npos ? std::string() : reference.substr(dot + 1);
  std::string problem;
  if (!IsCatalogName(catalog))
    problem = "the catalog name before the first dot is missing or not a plain name";
  else if (key.empty())
    problem = "the key after the catalog name is missing";
  else
    problem = KELCatalogFile::KeyProblem(key);
  if (!problem.empty()) {
    error = "Msg=\"" + reference + "\" names no message (" + problem + "); write Msg=\"Catalog.Key\"";
    return std::nullopt;
  }
  KELCAfrMessageReference parsed;
  parsed._catalog = KELString(std::string(catalog));
  parsed._key = KELString(key);
  return parsed;
}

// The catalog is asked at each call and nothing is kept, so the result follows what the catalog
// gives at that moment.
KELUnicodeString KELCAfrMessageReference::Resolve(const KELUnicodeString &written, const KELString &name) const {
  if (std::optional<KELUnicodeString> text = KELMsgCatalog::FindDisplayText(_catalog, _key))
    return *text;
  return written.IsEmpty() ? KELUnicodeString(name) : written;
}
