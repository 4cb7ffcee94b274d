//===- KELRscCatalog.h - Resource values by catalog and key ------*- C++ -*-===//
#pragma once

#include "KELString.h"

/// Resource values (icon names, library names, tree locations), read from
/// "<catalog>.KELRsc" files found along the catalog folders (KELCatalogPath),
/// without a language sub-folder. The format is that of the message files.
///
/// Every look-up records its outcome as the last resource error of the
/// calling thread, apart from that of the message catalogs: empty after a
/// success, otherwise a text with one of the phrases listed in KELCatalogCache.
class KELRscCatalog {
public:
  /// Writes into `value` the resource `key` of `catalog` with the first
  /// `count` `params` put in place of "/p1" to "/p9", and returns 1; writes
  /// `defaultValue`, unchanged, and returns 0 when the catalog or key is missing.
  static int BuildResource(const KELString &catalog, const KELString &key, KELString &value, const KELString *params,
                           int count, const KELString &defaultValue);

  /// The last failed resource look-up of this thread, or an empty text.
  static KELString GetError();
};
