//===- KELVidFontList.cpp - The font families of the machine --------------===//
#include "KELVidFontList.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {
// Lists font family names through Fontconfig, either for the whole machine or for one folder. Both
// public methods build a configuration, hand it to FamiliesOf and release it afterwards; the names
// are copied out before that. The machine's list is kept for the life of the process, while a
// folder is scanned at each call.
struct ConfigRelease {
  void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigRelease>;

std::vector<KELUnicodeString> FamiliesOf(FcConfig *config) {
  std::vector<KELUnicodeString> families;
  // Fontconfig takes a null configuration to mean the current one, so without this check a failed
  // load would list other fonts.
  if (!config)
    return families;
  // An empty pattern matches every font; the object set limits what is returned to the family
  // property.
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> wanted(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                     &FcObjectSetDestroy);
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(config, pattern.get(), wanted.get()),
                                                                &FcFontSetDestroy);
  if (!fonts)
    return families;
  // The set drops duplicates and sorts by byte value, so "Zapf" comes before "arial".
  std::set<std::string> names;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8 *family = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family && *family)
      names.insert(reinterpret_cast<const char *>(family));
  }
  for (const std::string &name : names)
    families.emplace_back(std::string_view(name));
  return families;
}
} // namespace

const std::vector<KELUnicodeString> &KELVidFontList::GetSystemFamilies() {
  // Initialised once, even with several threads calling; fonts installed later do not appear until
  // the process restarts.
  static const std::vector<KELUnicodeString> families = [] {
    Config config(FcInitLoadConfigAndFonts());
    return FamiliesOf(config.get());
  }();
  return families;
}

std::vector<KELUnicodeString> KELVidFontList::ListFolderFamilies(const KELString &folder) {
  // A configuration of its own, holding only the folder's fonts, so that
  // neither the system's fonts nor its caches take part.
  Config config(FcConfigCreate());
  if (!config || !FcConfigAppFontAddDir(config.get(), reinterpret_cast<const FcChar8 *>(folder.ConvertToChar())))
    return {};
  return FamiliesOf(config.get());
}
