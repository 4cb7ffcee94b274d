//===- KELMsgCatalog.h - Localised messages by catalog and key ---*- C++ -*-===//
#pragma once

#include "KELCatalogCache.h"
#include "KELListVal.h"
#include "KELMsg.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <memory>
#include <optional>

/// Localised messages, read from "<catalog>.KELNls" files found along the
/// catalog folders (KELCatalogPath), in the language's sub-folder first.
///
/// Every look-up, static or on an object, records its outcome as the last
/// error of the calling thread: empty after a success, otherwise a text with
/// one of the phrases listed in KELCatalogCache. GetError, asked on any
/// object, gives it.
class KELMsgCatalog {
public:
  KELMsgCatalog() = default;

  /// The message `key` of `catalog` with the first `count` `params` put in
  /// place of "/p1" to "/p9"; `defaultText`, unchanged, when the catalog or
  /// the key is missing. The last argument is not used.
  static KELUnicodeString BuildMessage(const KELString &catalog, const KELString &key, const KELUnicodeString *params,
                                       int count, const KELUnicodeString &defaultText, void *unused = nullptr);

  /// The text a user sees for `key` of `catalog`: the message in the language
  /// in use, else the English one, else `defaultText` unchanged. The last
  /// error tells of the look-up in the language in use; it is cleared when
  /// the English message serves.
  static KELUnicodeString BuildDisplayText(const KELString &catalog, const KELString &key,
                                           const KELUnicodeString *params, int count,
                                           const KELUnicodeString &defaultText);
  /// As BuildDisplayText, or nothing when neither language has the message.
  static std::optional<KELUnicodeString> FindDisplayText(const KELString &catalog, const KELString &key,
                                                         const KELUnicodeString *params = nullptr, int count = 0);

  /// The last failed look-up of this thread, or an empty text.
  KELString GetError() const;

  /// Loads the catalog `name`; non-zero when it was found. After a failure
  /// the object holds no catalog. The last two arguments are not used.
  int LoadMsgCatalog(const KELString &name, void *unused1 = nullptr, void *unused2 = nullptr);
  /// Appends every key of the loaded catalog, in file order; nothing without one.
  void GetCatalogKeys(KELListValKELString &keys) const;
  /// The message `key` of the loaded catalog; an invalid message when the key
  /// or the catalog is missing. The last argument is not used.
  KELMsg GetCatalogMsg(const KELString &key, void *unused = nullptr) const;

private:
  KELString _name;
  std::shared_ptr<const KELCatalogCache::Entry> _entry;
};
