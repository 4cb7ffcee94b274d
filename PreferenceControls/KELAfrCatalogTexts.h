//===- KELAfrCatalogTexts.h - The texts of one catalog, fetched once -*- C++ -*-===//
#pragma once

#include "KELCatalogCache.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <memory>
#include <optional>

/// The messages and resources of one catalog as a control reads many of its
/// keys: each kind of catalog is fetched from the cache once, at its first
/// use, and each look-up is then a single probe. A miss formats no error
/// text and leaves the thread's last catalog error as it was.
class KELAfrCatalogTexts {
public:
  explicit KELAfrCatalogTexts(KELString catalog) : _catalog(std::move(catalog)) {}

  /// The message `key`, or nothing when the catalog has none.
  std::optional<KELUnicodeString> FindMessage(const KELString &key) const;
  /// The message `key`, or `defaultText` when the catalog has none.
  KELUnicodeString Message(const KELString &key, const KELUnicodeString &defaultText = KELUnicodeString()) const;
  /// The resource `key`, or an empty text when the catalog has none.
  KELString Resource(const KELString &key) const;
  /// The resource `key`; when it is missing or empty, the message `key`
  /// (else `defaultText`), as page authors may write numbers in either file.
  KELString ResourceOrMessage(const KELString &key, const KELUnicodeString &defaultText = KELUnicodeString()) const;

private:
  const std::string *Probe(std::shared_ptr<const KELCatalogCache::Entry> &entry, KELCatalogKind kind,
                           const KELString &key) const;

  KELString _catalog;
  mutable std::shared_ptr<const KELCatalogCache::Entry> _messages;
  mutable std::shared_ptr<const KELCatalogCache::Entry> _resources;
};
