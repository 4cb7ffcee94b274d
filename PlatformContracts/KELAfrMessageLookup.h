//===- KELAfrMessageLookup.h - Catalog look-ups that tell failure -*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELUnicodeString.h"

#include <optional>

/// Catalog look-ups as the preference library makes them. Where a caller must
/// know whether a message exists (to choose a fallback text of its own), the
/// catalog's last error is asked right after the look-up.
class KELAfrMessageLookup {
public:
  /// The message `key` of `catalog`, or `defaultText` when it is missing.
  static KELUnicodeString Get(const KELString &catalog, const KELString &key,
                              const KELUnicodeString &defaultText = KELUnicodeString());
  /// The message, or nothing when the look-up failed.
  static std::optional<KELUnicodeString> Find(const KELString &catalog, const KELString &key);
  /// True when the catalog's last error, asked now, tells that the look-up of
  /// `key` failed. The phrases are tested in this order: the key followed by
  /// " not defined", "GetCatalogMsg() called with a bad key format",
  /// "can't be used in a key", "not found".
  static bool LastLookupFailed(const KELString &key);
  /// True when `error` is the error text of a failed look-up of `key`.
  static bool IsFailureText(const KELString &error, const KELString &key);

  /// The resource `key` of `catalog`, or `defaultValue` when it has none.
  static KELString GetResource(const KELString &catalog, const KELString &key,
                               const KELString &defaultValue = KELString());
};
