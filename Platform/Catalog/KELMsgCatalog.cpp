//===- KELMsgCatalog.cpp - Localised messages by catalog and key ----------===//
#include "KELMsgCatalog.h"

namespace {
std::string &LastError() {
  thread_local std::string error;
  return error;
}
} // namespace

KELUnicodeString KELMsgCatalog::BuildMessage(const KELString &catalog, const KELString &key,
                                             const KELUnicodeString *params, int count,
                                             const KELUnicodeString &defaultText, void *) {
  auto text = KELCatalogCache::Lookup(catalog, KELCatalogKind::Message, key, LastError());
  if (!text)
    return defaultText;
  KELUnicodeString message;
  KELMsg(std::move(*text)).BuildMessage(message, params, count);
  return message;
}

std::optional<KELUnicodeString> KELMsgCatalog::FindDisplayText(const KELString &catalog, const KELString &key,
                                                               const KELUnicodeString *params, int count) {
  auto text = KELCatalogCache::Lookup(catalog, KELCatalogKind::Message, key, LastError());
  if (!text) {
    std::string fallbackError;
    text = KELCatalogCache::Lookup(*KELCatalogCache::GetFallback(catalog), catalog, key, fallbackError);
    if (!text)
      return std::nullopt;
    LastError().clear();
  }
  KELUnicodeString message;
  KELMsg(std::move(*text)).BuildMessage(message, params, count);
  return message;
}

KELUnicodeString KELMsgCatalog::BuildDisplayText(const KELString &catalog, const KELString &key,
                                                 const KELUnicodeString *params, int count,
                                                 const KELUnicodeString &defaultText) {
  return FindDisplayText(catalog, key, params, count).value_or(defaultText);
}

KELString KELMsgCatalog::GetError() const { return KELString(LastError()); }

int KELMsgCatalog::LoadMsgCatalog(const KELString &name, void *, void *) {
  _name = name;
  _entry = KELCatalogCache::Get(name, KELCatalogKind::Message);
  if (_entry->Catalog) {
    LastError().clear();
    return 1;
  }
  LastError() = _entry->Error;
  _entry.reset();
  return 0;
}

void KELMsgCatalog::GetCatalogKeys(KELListValKELString &keys) const {
  if (!_entry)
    return;
  for (const std::string &key : _entry->Catalog->Keys())
    keys.Append(KELString(key));
}

KELMsg KELMsgCatalog::GetCatalogMsg(const KELString &key, void *) const {
  if (!_entry) {
    LastError() = "GetCatalogMsg(\"" + key.Str() + "\"): no catalog loaded, \"" + _name.Str() + "\" not found";
    return KELMsg();
  }
  auto text = KELCatalogCache::Lookup(*_entry, _name, key, LastError());
  return text ? KELMsg(std::move(*text)) : KELMsg();
}
