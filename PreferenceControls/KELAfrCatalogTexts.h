//===- KELAfrCatalogTexts.h - The texts of one catalog, fetched once -*- C++ -*-===//
#pragma once

#include "KELCatalogCache.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <memory>
#include <optional>
#include <string_view>

/// The messages and resources of one catalog as a control reads many of its
/// keys: each kind of catalog is fetched from the cache once, at its first
/// use, and each look-up is then a single probe. A miss formats no error
/// text and leaves the thread's last catalog error as it was.
///
/// The "...Of" look-ups take the key in two parts, a setting's name and a
/// suffix ("Setting3", ".Min"), joined without building a text on the heap.
class KELAfrCatalogTexts {
public:
  explicit KELAfrCatalogTexts(KELString catalog) : _catalog(std::move(catalog)) {}

  const KELString &GetCatalog() const { return _catalog; }

  /// The message `key`, or nothing when the catalog has none.
  std::optional<KELUnicodeString> FindMessage(const KELString &key) const { return FindMessageOf(key.View(), {}); }
  std::optional<KELUnicodeString> FindMessageOf(std::string_view name, std::string_view suffix) const;
  /// The message `key`, or `defaultText` when the catalog has none.
  KELUnicodeString Message(const KELString &key, const KELUnicodeString &defaultText = KELUnicodeString()) const {
    return MessageOf(key.View(), {}, defaultText);
  }
  KELUnicodeString MessageOf(std::string_view name, std::string_view suffix,
                             const KELUnicodeString &defaultText = KELUnicodeString()) const;
  /// The resource `key`, or an empty text when the catalog has none.
  KELString Resource(const KELString &key) const { return ResourceOf(key.View(), {}); }
  KELString ResourceOf(std::string_view name, std::string_view suffix) const;
  /// The resource `key`; when it is missing or empty, the message `key`
  /// (else `defaultText`), as page authors may write numbers in either file.
  KELString ResourceOrMessage(const KELString &key, const KELUnicodeString &defaultText = KELUnicodeString()) const {
    return ResourceOrMessageOf(key.View(), {}, defaultText);
  }
  KELString ResourceOrMessageOf(std::string_view name, std::string_view suffix,
                                const KELUnicodeString &defaultText = KELUnicodeString()) const;

private:
  const std::string *Probe(std::shared_ptr<const KELCatalogCache::Entry> &entry, KELCatalogKind kind,
                           std::string_view name, std::string_view suffix) const;

  KELString _catalog;
  mutable std::shared_ptr<const KELCatalogCache::Entry> _messages;
  mutable std::shared_ptr<const KELCatalogCache::Entry> _resources;
};
