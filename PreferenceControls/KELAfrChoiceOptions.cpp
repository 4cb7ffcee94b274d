//===- KELAfrChoiceOptions.cpp - Options of an enumerated setting ---------===//
#include "KELAfrChoiceOptions.h"

#include "KELAfrMessageLookup.h"
#include "KELAfrNumberText.h"

KELString KELAfrChoiceOptions::OptionKey(const KELString &name, int index) {
  return name + KELString::Format("%d", index);
}

KELUnicodeString KELAfrChoiceOptions::Title(const KELString &catalog, const KELString &name, int index) {
  KELString key = OptionKey(name, index);
  return KELAfrMessageLookup::Get(catalog, key + ".Title", KELUnicodeString(key));
}

int KELAfrChoiceOptions::ReadMaxIndex(const KELString &catalog, const KELString &name) {
  KELString key = name + ".MaxIndex";
  KELString text = KELAfrMessageLookup::GetResource(catalog, key);
  if (text.IsEmpty())
    text = KELAfrMessageLookup::Get(catalog, key, KELUnicodeString(name)).ConvertToChar();
  int count = 0;
  KELAfrNumberText::ReadInt(text, count);
  return count;
}

void KELAfrChoiceOptions::Enumerate(const KELString &catalog, const KELString &name, KELListValKELUnicodeString *titles,
                                    std::vector<int> &indices) {
  int count = ReadMaxIndex(catalog, name);
  for (int i = 0; i <= MostOptions; ++i) {
    if (count != 0 && i > count)
      return;
    KELString key = OptionKey(name, i);
    KELUnicodeString title = Title(catalog, name, i);
    if (KELAfrMessageLookup::LastLookupFailed(key + ".Title")) {
      if (count == 0)
        return;
      continue;
    }
    if (titles)
      titles->Append(title);
    indices.push_back(i);
  }
}

std::vector<int> KELAfrChoiceOptions::EnumerateImages(const KELString &catalog, const KELString &name,
                                                      KELListValKELUnicodeString *imagePaths) {
  std::vector<int> storedValues;
  for (int i = 0; i <= MostOptions; ++i) {
    KELString key = OptionKey(name, i);
    KELString path = KELAfrMessageLookup::GetResource(catalog, key + ".ImagePath");
    if (path.IsEmpty())
      break;
    if (imagePaths)
      imagePaths->Append(KELUnicodeString(path));
    int stored = i;
    KELAfrNumberText::ReadInt(KELAfrMessageLookup::GetResource(catalog, key + ".ImageStoreValue"), stored);
    storedValues.push_back(stored);
  }
  return storedValues;
}
