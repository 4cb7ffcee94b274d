//===- KELAfrCatalogTexts.cpp - The texts of one catalog, fetched once ----===//
#include "KELAfrCatalogTexts.h"

#include "KELCatalogFile.h"

const std::string *KELAfrCatalogTexts::Probe(std::shared_ptr<const KELCatalogCache::Entry> &entry, KELCatalogKind kind,
                                             const KELString &key) const {
  if (!entry)
    entry = KELCatalogCache::Get(_catalog, kind);
  // Probed without recording the miss: these look-ups tell no error.
  return entry->Catalog ? entry->Catalog->Find(key.View()) : nullptr;
}

std::optional<KELUnicodeString> KELAfrCatalogTexts::FindMessage(const KELString &key) const {
  const std::string *text = Probe(_messages, KELCatalogKind::Message, key);
  if (!text)
    return std::nullopt;
  KELUnicodeString message;
  message.BuildFromUTF8(*text);
  return message;
}

KELUnicodeString KELAfrCatalogTexts::Message(const KELString &key, const KELUnicodeString &defaultText) const {
  return FindMessage(key).value_or(defaultText);
}

KELString KELAfrCatalogTexts::Resource(const KELString &key) const {
  const std::string *text = Probe(_resources, KELCatalogKind::Resource, key);
  // A resource is written with its parameter marks resolved, none given.
  return text ? KELString(KELCatalogFile::SubstituteParameters(*text, {})) : KELString();
}

KELString KELAfrCatalogTexts::ResourceOrMessage(const KELString &key, const KELUnicodeString &defaultText) const {
  KELString text = Resource(key);
  if (text.IsEmpty())
    text = Message(key, defaultText).ConvertToChar();
  return text;
}
