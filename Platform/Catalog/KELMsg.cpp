//===- KELMsg.cpp - One message of a catalog ------------------------------===//
#include "KELMsg.h"

#include "KELCatalogFile.h"

#include <vector>

// Fills a message's placeholders by passing its parameters through UTF-8; a null `params` counts
// as no parameters whatever `count` says, and an invalid message clears `text`.
int KELMsg::BuildMessage(KELUnicodeString &text, const KELUnicodeString *params, int count) const {
  if (!_valid) {
    text = KELUnicodeString();
    return 0;
  }
  std::vector<std::string_view> values;
  for (int i = 0; params && i < count; ++i)
    values.push_back(params[i].ConvertToUTF8());
  text.BuildFromUTF8(KELCatalogFile::SubstituteParameters(_text, values));
  return 1;
}
