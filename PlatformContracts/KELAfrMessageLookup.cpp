//===- KELAfrMessageLookup.cpp - Catalog look-ups that tell failure -------===//
#include "KELAfrMessageLookup.h"

#include "KELMsgCatalog.h"
#include "KELRscCatalog.h"

// Looks up texts in the message and resource catalogs and tells from the catalog's error text
// whether a message look-up failed. Find fetches through Get, then asks LastLookupFailed, which
// passes the current error to IsFailureText. That error is state shared with other catalog calls,
// so the question must follow its look-up directly, with no other look-up between.
KELUnicodeString KELAfrMessageLookup::Get(const KELString &catalog, const KELString &key,
                                          const KELUnicodeString &defaultText) {
  return KELMsgCatalog::BuildMessage(catalog, key, nullptr, 0, defaultText, nullptr);
}

std::optional<KELUnicodeString> KELAfrMessageLookup::Find(const KELString &catalog, const KELString &key) {
  KELUnicodeString text = Get(catalog, key);
  if (LastLookupFailed(key))
    return std::nullopt;
  return text;
}

bool KELAfrMessageLookup::LastLookupFailed(const KELString &key) {
  return IsFailureText(KELMsgCatalog().GetError(), key);
}

bool KELAfrMessageLookup::IsFailureText(const KELString &error, const KELString &key) {
  // Kept in a named string because the array below holds a pointer into its buffer, which must
  // live until the loop ends.
  const std::string notDefined = key.Str() + " not defined";
  const char *const phrases[] = {notDefined.c_str(), "GetCatalogMsg() called with a bad key format",
                                 "can't be used in a key", "not found"};
  for (const char *phrase : phrases)
    if (error.Contains(phrase))
      return true;
  return false;
}

KELString KELAfrMessageLookup::GetResource(const KELString &catalog, const KELString &key,
                                           const KELString &defaultValue) {
  KELString value;
  KELRscCatalog::BuildResource(catalog, key, value, nullptr, 0, defaultValue);
  return value;
}
