//===- KELVidFontListTest.cpp - The font families of the machine ----------===//
#include "KELVidFontList.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {
// The fonts are copied from here, and std::filesystem::copy_file throws when its source is absent,
// so a test that calls CopyFont needs this folder to be installed.
const char *const DejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// Keeps order and repeats as they come, because the tests check both on the returned names.
std::vector<std::string> Names(const std::vector<KELUnicodeString> &families) {
  std::vector<std::string> names;
  for (const KELUnicodeString &family : families)
    names.push_back(family.ConvertToUTF8());
  return names;
}

void CopyFont(const KELTempDir &folder, const char *file, const char *as) {
  // copy_file does not create folders, so "sub" must exist first; create_directories accepts a
  // folder that is already there, which lets a test call CopyFont several times.
  std::filesystem::create_directories(folder.Path() / "sub");
  std::filesystem::copy_file(std::filesystem::path(DejaVuFolder) / file, folder.Path() / as);
}
} // namespace

TEST(KELVidFontList, AFolderGivesEachFamilyOfItsFontsOnceSortedByName) {
  KELTempDir folder;
  // Two faces of one family and a second family in a sub-folder; a file that
  // is no font is passed over.
  CopyFont(folder, "DejaVuSansMono.ttf", "sub/mono.ttf");
  CopyFont(folder, "DejaVuSans.ttf", "sans.ttf");
  CopyFont(folder, "DejaVuSans-Bold.ttf", "sans-bold.ttf");
  // The name ends in .ttf, so only the content can show that this is no font.
  folder.Write("readme.ttf", "not a font");
  // The mono font was copied first but is expected last, so the order cannot come from the order
  // of copying.
  EXPECT_EQ(Names(KELVidFontList::ListFolderFamilies(folder.Path().string().c_str())),
            (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono"}));
}

TEST(KELVidFontList, AFolderWithoutFontsOrThatIsMissingGivesNoFamily) {
  KELTempDir folder;
  folder.Write("notes.txt", "no font here");
  EXPECT_TRUE(KELVidFontList::ListFolderFamilies(folder.Path().string().c_str()).empty());
  // A missing folder gives an empty list, the same answer as a folder without fonts.
  EXPECT_TRUE(KELVidFontList::ListFolderFamilies((folder.Path() / "missing").string().c_str()).empty());
}

TEST(KELVidFontList, TheSystemFamiliesHoldTheInstalledDefaultFontAndAreSortedWithoutRepeats) {
  std::vector<std::string> names = Names(KELVidFontList::GetSystemFamilies());
  EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Sans"), names.end())
      << "the font package is part of the setup";
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // adjacent_find only sees equal neighbours; that finds every repeat because the line above has
  // checked the sorting.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  // Compares addresses, not contents: both calls must return a reference to the same list.
  EXPECT_EQ(&KELVidFontList::GetSystemFamilies(), &KELVidFontList::GetSystemFamilies()) << "read once per process";
}
