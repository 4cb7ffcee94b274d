//===- KELAfrChoiceOptions.cpp - Options of an enumerated setting ---------===//
#include "KELAfrChoiceOptions.h"

#include "KELAfrCatalogTexts.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrNumberText.h"

#include <string>

// Lists a setting's numbered options by probing the catalogs for keys built with OptionKey.
// Enumerate and EnumerateImages each hold one KELAfrCatalogTexts for their whole walk and append
// texts and numbers in step, so with lists that start empty, a text and its number share one
// position.
KELString KELAfrChoiceOptions::OptionKey(const KELString &name, int index) {
  return name + KELString(std::to_string(index));
}

namespace {
int MaxIndexOf(const KELAfrCatalogTexts &texts, const KELString &name) {
  int count = 0;
  // The fallback text is the setting's name. Unless that reads as a number, the count stays 0,
  // which Enumerate takes as no count given.
  KELAfrNumberText::ReadInt(texts.ResourceOrMessage(name + ".MaxIndex", KELUnicodeString(name)), count);
  return count;
}
} // namespace

KELUnicodeString KELAfrChoiceOptions::Title(const KELString &catalog, const KELString &name, int index) {
  KELString key = OptionKey(name, index);
  return KELAfrMessageLookup::Get(catalog, key + ".Title", KELUnicodeString(key));
}

int KELAfrChoiceOptions::ReadMaxIndex(const KELString &catalog, const KELString &name) {
  return MaxIndexOf(KELAfrCatalogTexts(catalog), name);
}

void KELAfrChoiceOptions::Enumerate(const KELString &catalog, const KELString &name, KELListValKELUnicodeString *titles,
                                    std::vector<int> &indices) {
  KELAfrCatalogTexts texts(catalog);
  int count = MaxIndexOf(texts, name);
  for (int i = 0; i <= MostOptions; ++i) {
    // The count is the highest index, so 2 tries options 0, 1 and 2.
    if (count != 0 && i > count)
      return;
    std::optional<KELUnicodeString> title = texts.FindMessage(OptionKey(name, i) + ".Title");
    if (!title) {
      if (count == 0)
        return;
      continue;
    }
    if (titles)
      titles->Append(*title);
    indices.push_back(i);
  }
}

std::vector<int> KELAfrChoiceOptions::EnumerateImages(const KELString &catalog, const KELString &name,
                                                      KELListValKELUnicodeString *imagePaths) {
  KELAfrCatalogTexts texts(catalog);
  std::vector<int> storedValues;
  for (int i = 0; i <= MostOptions; ++i) {
    KELString key = OptionKey(name, i);
    KELString path = texts.Resource(key + ".ImagePath");
    if (path.IsEmpty())
      break;
    if (imagePaths)
      imagePaths->Append(KELUnicodeString(path));
    // The index stands unless a number is read: option 2 with the store value 7 adds 7, without
    // one 2.
    int stored = i;
    KELAfrNumberText::ReadInt(texts.Resource(key + ".ImageStoreValue"), stored);
    storedValues.push_back(stored);
  }
  return storedValues;
}
