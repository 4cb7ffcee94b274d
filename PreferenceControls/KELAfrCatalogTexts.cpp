//===- KELAfrCatalogTexts.cpp - The texts of one catalog, fetched once ----===//
#include "KELAfrCatalogTexts.h"

#include "KELCatalogFile.h"

#include <cstring>
#include <string>

namespace {
/// Keys up to this length are joined on the stack.
constexpr std::size_t kShortKey = 128;
} // namespace

// Finds the text under name and suffix joined, or null. The caller's slot, _messages or
// _resources, is filled from the cache on first use and then kept, so later look-ups of that kind
// don't ask the cache again.
const std::string *KELAfrCatalogTexts::Probe(std::shared_ptr<const KELCatalogCache::Entry> &entry, KELCatalogKind kind,
                                             std::string_view name, std::string_view suffix) const {
  if (!entry)
    entry = KELCatalogCache::Get(_catalog, kind);
  // An entry without a catalog stays in the slot too, so every key of that kind counts as missing.
  if (!entry->Catalog)
    return nullptr;
  // Probed without recording the miss: these look-ups tell no error.
  if (suffix.empty())
    return entry->Catalog->Find(name);
  std::size_t length = name.size() + suffix.size();
  // A joined length of exactly 128 still fits the buffer; 129 goes through a heap string instead.
  if (length > kShortKey)
    return entry->Catalog->Find(std::string(name) + std::string(suffix));
  char key[kShortKey];
  std::memcpy(key, name.data(), name.size());
  std::memcpy(key + name.size(), suffix.data(), suffix.size());
  // The buffer has no closing NUL, so the view must carry the length.
  return entry->Catalog->Find(std::string_view(key, length));
}

// Nothing is returned only when the key is missing; a message that exists but is empty comes back
// as an empty text, and MessageOf then doesn't use its default.
std::optional<KELUnicodeString> KELAfrCatalogTexts::FindMessageOf(std::string_view name,
                                                                  std::string_view suffix) const {
  const std::string *text = Probe(_messages, KELCatalogKind::Message, name, suffix);
  if (!text)
    return std::nullopt;
  KELUnicodeString message;
  message.BuildFromUTF8(*text);
  return message;
}

KELUnicodeString KELAfrCatalogTexts::MessageOf(std::string_view name, std::string_view suffix,
                                               const KELUnicodeString &defaultText) const {
  return FindMessageOf(name, suffix).value_or(defaultText);
}

KELString KELAfrCatalogTexts::ResourceOf(std::string_view name, std::string_view suffix) const {
  const std::string *text = Probe(_resources, KELCatalogKind::Resource, name, suffix);
  // A resource is written with its parameter marks resolved, none given.
  return text ? KELString(KELCatalogFile::SubstituteParameters(*text, {})) : KELString();
}

// Tries the resource, then the message, then the default. A resource counts as missing when it is
// empty, either as stored or after its parameter marks are resolved.
KELString KELAfrCatalogTexts::ResourceOrMessageOf(std::string_view name, std::string_view suffix,
                                                  const KELUnicodeString &defaultText) const {
  if (const std::string *resource = Probe(_resources, KELCatalogKind::Resource, name, suffix);
      resource && !resource->empty())
    if (KELString text(KELCatalogFile::SubstituteParameters(*resource, {})); !text.IsEmpty())
      return text;
  // Unlike a resource, an empty message is accepted and ends the search before the default.
  if (const std::string *message = Probe(_messages, KELCatalogKind::Message, name, suffix))
    return KELUnicodeString(std::string_view(*message)).ConvertToChar();
  return defaultText.ConvertToChar();
}
