//===- KELAfrChoiceOptions.h - Options of an enumerated setting -*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <vector>

/// The options of a choice setting as the page author lists them in the
/// catalogs. Option i of the setting Name has the option key Name + i
/// ("Grid0", "Grid1" ...); its texts and resources are found under the option
/// key followed by a suffix (".Title", ".ImagePath", ".ImageStoreValue").
class KELAfrChoiceOptions {
public:
  /// Shown in place of the value field when a choice list has no option.
  static constexpr const char *MismatchText = "****Name mismatch in XML and Resource File or Entries not found**** ";
  /// A wrong option count must not keep a page from opening: indices past
  /// this bound are never looked for.
  static constexpr int MostOptions = 10000;

  static KELString OptionKey(const KELString &name, int index);
  /// The title of option `index`: the message option key + ".Title", the
  /// option key itself when there is none.
  static KELUnicodeString Title(const KELString &catalog, const KELString &name, int index);
  /// The highest option index: the resource Name + ".MaxIndex", else the
  /// message of that key; 0 when it is missing or not a number.
  static int ReadMaxIndex(const KELString &catalog, const KELString &name);
  /// The titled options. With a ".MaxIndex" count every index up to it is
  /// tried and untitled ones are skipped; without one the options end at the
  /// first untitled index. Titles are appended to `titles` (when given) and
  /// option indices to `indices`.
  static void Enumerate(const KELString &catalog, const KELString &name, KELListValKELUnicodeString *titles,
                        std::vector<int> &indices);
  /// The stored values of an image choice: one per option while the option's
  /// ".ImagePath" resource is not empty; the option's ".ImageStoreValue"
  /// number, or its index when that is empty or not a number. The image
  /// paths are appended to `imagePaths` (when given), in the same order.
  static std::vector<int> EnumerateImages(const KELString &catalog, const KELString &name,
                                          KELListValKELUnicodeString *imagePaths = nullptr);
};
