//===- KELRscCatalog.cpp - Resource values by catalog and key -------------===//
#include "KELRscCatalog.h"

#include "KELCatalogCache.h"

#include <vector>

namespace {
// Being in an unnamed namespace, this record is distinct from the one of the same name in
// KELMsgCatalog.cpp, so a resource miss leaves the last message error alone.
KELCatalogCache::Miss &LastMiss() {
  thread_local KELCatalogCache::Miss miss;
  return miss;
}
} // namespace

int KELRscCatalog::BuildResource(const KELString &catalog, const KELString &key, KELString &value,
                                 const KELString *params, int count, const KELString &defaultValue) {
  auto entry = KELCatalogCache::Get(catalog, KELCatalogKind::Resource);
  const std::string *text = KELCatalogCache::Find(entry, catalog, key, LastMiss());
  if (!text) {
    value = defaultValue;
    return 0;
  }
  // These are views, not copies: the parameters must stay unchanged until the substitution is
  // done. `value` is assigned only after that.
  std::vector<std::string_view> values;
  for (int i = 0; params && i < count; ++i)
    values.push_back(params[i].View());
  value = KELString(KELCatalogFile::SubstituteParameters(*text, values));
  return 1;
}

KELString KELRscCatalog::GetError() { return KELString(LastMiss().Text()); }
