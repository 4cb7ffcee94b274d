//===- KELCatalogCache.h - Catalogs read once per process --------*- C++ -*-===//
#pragma once

#include "KELCatalogFile.h"
#include "KELCatalogPath.h"
#include "KELString.h"

#include <memory>
#include <optional>
#include <string>

/// The catalogs of the process. A catalog is found and read at its first use
/// and kept, found or not, until Forget; its problems are printed on standard
/// error when it is read.
///
/// Failed look-ups are described by an error text holding one of these phrases:
/// - "<key> not defined": the catalog exists but has no such key;
/// - "GetCatalogMsg() called with a bad key format": the key is empty, starts
///   or ends with "." or holds "..";
/// - "can't be used in a key": the key holds a blank, a control character,
///   "=", "\"", ";" or "/";
/// - "not found": no catalog of that name along the folders, a catalog name
///   that is empty or holds "/", "\\" or "..", or no catalog loaded.
class KELCatalogCache {
public:
  /// A catalog as read: its entries and its file, or why it is missing.
  struct Entry {
    std::shared_ptr<const KELCatalogFile> Catalog;
    std::string File;
    std::string Error;
  };

  /// The catalog `name` of `kind`; `Catalog` is null when it is missing.
  static std::shared_ptr<const Entry> Get(const KELString &name, KELCatalogKind kind);

  /// The message catalog `name` in the fallback language (English), read once
  /// like the others; the catalog of the language in use when that is English.
  static std::shared_ptr<const Entry> GetFallback(const KELString &name);
  /// The text of `key` in the catalog `name`, or nothing with `error` set.
  static std::optional<std::string> Lookup(const KELString &name, KELCatalogKind kind, const KELString &key,
                                           std::string &error);
  /// The text of `key` in an entry already obtained, or nothing with `error` set.
  static std::optional<std::string> Lookup(const Entry &entry, const KELString &name, const KELString &key,
                                           std::string &error);

  /// A failed look-up kept by its parts: its error text, as Lookup writes
  /// it, is only written when asked for, so that a miss formats nothing.
  class Miss {
  public:
    void Clear();
    /// Records the miss of `key` in the catalog `name`, read as `entry`.
    void Record(std::shared_ptr<const Entry> entry, const KELString &name, const KELString &key);
    /// Records a miss whose text is already written.
    void Record(std::string text);
    /// The error text; empty after Clear.
    std::string Text() const;

  private:
    std::shared_ptr<const Entry> _entry;
    std::string _name;
    std::string _key;
    std::string _text;
  };

  /// The text of `key` in `entry`, valid while `entry` lives; null on a miss,
  /// which is recorded in `miss` without writing its text.
  static const std::string *Find(const std::shared_ptr<const Entry> &entry, const KELString &name, const KELString &key,
                                 Miss &miss);

  /// Forgets every catalog, so that the next use reads the files again.
  static void Forget();
};
