//===- KELVidFontList.h - The font families of the machine ------*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELUnicodeString.h"

#include <vector>

/// The font families a font chooser offers: the families of the fonts the
/// system's font configuration knows, or of the fonts of one folder. Each
/// family is listed once, sorted by name; a font's first family name counts
/// (the others are its localised names).
class KELVidFontList {
public:
  /// The families of the machine's fonts, read once per process.
  static const std::vector<KELUnicodeString> &GetSystemFamilies();
  /// The families of the font files in `folder` and its sub-folders, read at
  /// each call; empty when the folder holds no font.
  static std::vector<KELUnicodeString> ListFolderFamilies(const KELString &folder);
};
