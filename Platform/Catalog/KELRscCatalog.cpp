//===- KELRscCatalog.cpp - Resource values by catalog and key -------------===//
#include "KELRscCatalog.h"

#include "KELCatalogCache.h"

#include <vector>

namespace {
std::string &LastError() {
  thread_local std::string error;
  return error;
}
} // namespace

int KELRscCatalog::BuildResource(const KELString &catalog, const KELString &key, KELString &value,
                                 const KELString *params, int count, const KELString &defaultValue) {
  auto text = KELCatalogCache::Lookup(catalog, KELCatalogKind::Resource, key, LastError());
  if (!text) {
    value = defaultValue;
    return 0;
  }
  std::vector<std::string_view> values;
  for (int i = 0; params && i < count; ++i)
    values.push_back(params[i].View());
  value = KELString(KELCatalogFile::SubstituteParameters(*text, values));
  return 1;
}

KELString KELRscCatalog::GetError() { return KELString(LastError()); }
