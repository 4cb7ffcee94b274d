//===- KELMsgCatalog.cpp - Localised messages by catalog and key ----------===//
#include "KELMsgCatalog.h"

#include <string>

namespace {
// The record is shared by the look-ups and GetError but belongs to one thread, so a thread reads
// only its own failures and needs no lock. The next look-up overwrites it.
KELCatalogCache::Miss &LastMiss() {
  thread_local KELCatalogCache::Miss miss;
  return miss;
}

// The message of `text` with its parameters in place; a text without
// parameters is taken as it stands, without a copy.
KELUnicodeString Built(const std::string &text, const KELUnicodeString *params, int count) {
  KELUnicodeString message;
  // The stored text goes straight to the conversion here, so a "/p1" in it stays visible when the
  // caller gives no parameters.
  if (!params || count <= 0)
    message.BuildFromUTF8(text);
  else
    KELMsg(text).BuildMessage(message, params, count);
  return message;
}
} // namespace

KELUnicodeString KELMsgCatalog::BuildMessage(const KELString &catalog, const KELString &key,
                                             const KELUnicodeString *params, int count,
                                             const KELUnicodeString &defaultText, void *) {
  // The catalog entry stays alive while its text is used.
  auto entry = KELCatalogCache::Get(catalog, KELCatalogKind::Message);
  const std::string *text = KELCatalogCache::Find(entry, catalog, key, LastMiss());
  return text ? Built(*text, params, count) : defaultText;
}

std::optional<KELUnicodeString> KELMsgCatalog::FindDisplayText(const KELString &catalog, const KELString &key,
                                                               const KELUnicodeString *params, int count) {
  auto entry = KELCatalogCache::Get(catalog, KELCatalogKind::Message);
  if (const std::string *text = KELCatalogCache::Find(entry, catalog, key, LastMiss()))
    return Built(*text, params, count);
  // The miss in the language in use stays the last error unless English serves.
  KELCatalogCache::Miss fallbackMiss;
  auto fallback = KELCatalogCache::GetFallback(catalog);
  const std::string *text = KELCatalogCache::Find(fallback, catalog, key, fallbackMiss);
  if (!text)
    return std::nullopt;
  // The first look-up has already written its miss to the thread's record. Without this, GetError
  // would report a failure although a text is returned.
  LastMiss().Clear();
  return Built(*text, params, count);
}

KELUnicodeString KELMsgCatalog::BuildDisplayText(const KELString &catalog, const KELString &key,
                                                 const KELUnicodeString *params, int count,
                                                 const KELUnicodeString &defaultText) {
  // The default serves only when the optional is empty; a message that was found but has no
  // characters is still returned as it is.
  return FindDisplayText(catalog, key, params, count).value_or(defaultText);
}

KELString KELMsgCatalog::GetError() const { return KELString(LastMiss().Text()); }

int KELMsgCatalog::LoadMsgCatalog(const KELString &name, void *, void *) {
  // The name is kept even when loading fails, because GetCatalogMsg quotes it in its error text.
  _name = name;
  _entry = KELCatalogCache::Get(name, KELCatalogKind::Message);
  // A failed load still yields an entry: its Catalog is then null and its Error holds the reason.
  if (_entry->Catalog) {
    LastMiss().Clear();
    return 1;
  }
  LastMiss().Record(_entry->Error);
  // Dropping the failed entry keeps the rule that a non-null `_entry` has a Catalog.
  // GetCatalogKeys depends on it, as it tests only `_entry` before using the Catalog.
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
    // Without an entry there is nothing to search, so the miss is recorded by hand to keep
    // GetError up to date.
    LastMiss().Record("GetCatalogMsg(\"" + key.Str() + "\"): no catalog loaded, \"" + _name.Str() + "\" not found");
    return KELMsg();
  }
  const std::string *text = KELCatalogCache::Find(_entry, _name, key, LastMiss());
  // KELMsg takes its own copy of the text, so the message stays usable after another catalog is
  // loaded.
  return text ? KELMsg(*text) : KELMsg();
}
