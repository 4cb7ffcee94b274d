//===- KELAfrPreferencePathsTest.cpp - Names of trees, nodes and page files -===//
#include "KELAfrPreferencePaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace Paths = KELAfrPreferencePaths;

KELListValKELString List(const std::vector<std::string> &names) {
  KELListValKELString list;
  for (const std::string &name : names)
    list.Append(KELString(name.c_str()));
  return list;
}

std::string Join(const KELListValKELString &list) {
  std::string joined;
  for (const KELString &name : list)
    joined += (joined.empty() ? "" : ", ") + std::string(name.ConvertToChar());
  return joined;
}

TEST(KELAfrPreferencePathsTest, APositionPrefixIsOneOrTwoDigitsAndAnUnderscore) {
  struct Case {
    const char *name;
    int position;
    const char *trimmed;
  };
  // The underscore must directly follow one or two digits, so "123_X" has no position. "0_Zero"
  // does have one, 0, which is distinct from the -1 for none, and "3_" trims to an empty name.
  const Case cases[] = {
      {"3_Display", 3, "Display"},
      {"12_X", 12, "X"},
      {"0_Zero", 0, "Zero"},
      {"3_", 3, ""},
      {"99_", 99, ""},
      {"123_X", -1, "123_X"},
      {"A_B", -1, "A_B"},
      {"1X_Y", -1, "1X_Y"},
      {"_3_X", -1, "_3_X"},
      {"3", -1, "3"},
      {"12", -1, "12"},
      {"", -1, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Paths::PositionOf(c.name), c.position) << c.name;
    // TrimPositionPrefix changes its argument in place, so each case works on a copy.
    KELString trimmed = c.name;
    Paths::TrimPositionPrefix(trimmed);
    EXPECT_EQ(trimmed, c.trimmed) << c.name;
  }
}

TEST(KELAfrPreferencePathsTest, PagesTakeTheSlotTheyAskForOrTheNextFreeOne) {
  struct Case {
    const char *what;
    std::vector<std::string> pages;
    const char *ordered;
  };
  // In the second case 4_X takes slot 4 and 3_A slot 3; 3_B then finds 3 and 4 taken and lands in
  // 5, behind 4_X. Pages are placed in input order, so swapping two inputs can change the result.
  const Case cases[] = {
      {"two pages asking for one slot keep their order; a later page moves up",
       {"3_Alpha.xml", "3_Disp.xml", "4_X.xml"},
       "3_Alpha.xml, 3_Disp.xml, 4_X.xml"},
      {"a later page asking for a taken slot goes above the one that took it",
       {"4_X.xml", "3_A.xml", "3_B.xml"},
       "3_A.xml, 4_X.xml, 3_B.xml"},
      {"two digits count as one number", {"12_Late.xml", "2_Early.xml"}, "2_Early.xml, 12_Late.xml"},
      {"pages without a position and slot 0 follow in their order",
       {"B.xml", "0_Zero.xml", "5_E.xml", "A.xml"},
       "5_E.xml, B.xml, 0_Zero.xml, A.xml"},
      {"no pages", {}, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Join(Paths::SortedByPosition(List(c.pages))), c.ordered) << c.what;
}

TEST(KELAfrPreferencePathsTest, APageThatFindsNoFreeSlotJoinsThoseWithoutPosition) {
  // Slots 99 to 199 hold 101 pages; the 102nd asking for 99 finds none free.
  std::vector<std::string> pages{"Plain.xml"};
  // Page i takes slot 99 + i: 99_0 gets 99 and 99_100 gets 199, the last one there is.
  for (int i = 0; i < 101; ++i)
    pages.push_back("99_" + std::to_string(i) + ".xml");
  pages.push_back("99_Last.xml");
  KELListValKELString ordered = Paths::SortedByPosition(List(pages));
  // Plain.xml, the 101 numbered pages and 99_Last.xml make 103: no page is dropped for want of a
  // slot. The list counts from 1, so the slots fill entries 1 to 101. Plain.xml precedes
  // 99_Last.xml because it came first in the input.
  ASSERT_EQ(ordered.Size(), 103);
  EXPECT_EQ(ordered[1], "99_0.xml");
  EXPECT_EQ(ordered[101], "99_100.xml");
  EXPECT_EQ(ordered[102], "Plain.xml");
  EXPECT_EQ(ordered[103], "99_Last.xml");
}

TEST(KELAfrPreferencePathsTest, NodePathsAndTheirNames) {
  // Both separators become a dot, spaces vanish and "-" turns into "_", so "Part Design-2" gives
  // "PartDesign_2". A separator at the end leaves no trailing dot.
  const std::pair<const char *, const char *> keys[] = {
      {"MainPreferences\\Part Design-2", "MainPreferences.PartDesign_2"},
      {"MainPreferences/General/", "MainPreferences.General"},
      {"AllPreferences\\Mechanical Design\\Sketcher", "AllPreferences.MechanicalDesign.Sketcher"},
      {"", ""},
  };
  for (auto [path, key] : keys)
    EXPECT_EQ(Paths::NewFormatKey(path), key) << path;

  const std::pair<const char *, const char *> parents[] = {
      {"MainPreferences\\General\\Display", "MainPreferences\\General"},
      {"MainPreferences", ""},
      {"MainPreferences/General", ""}, // only "\\" separates the names of a tree path
      {"", ""},
  };
  for (auto [path, parent] : parents) {
    KELString shortened = path;
    Paths::RemoveLastName(shortened);
    EXPECT_EQ(shortened, parent) << path;
  }

  struct Callback {
    const char *remembered;
    bool namesPage;
    const char *name;
  };
  // With namesPage the page after the last "/" is dropped first, and the name is what follows the
  // last "\\" in the rest. "MainPreferences/General" has none, hence the empty name. Without
  // namesPage either separator ends the search, and a lone name is returned whole.
  const Callback callbacks[] = {
      {"MainPreferences\\General/Display.xml", true, "General"},
      {"MainPreferences\\General\\Tools/Grid.xml", true, "Tools"},
      {"MainPreferences/General/Display.xml", true, ""}, // the node has no "\\" before the page
      {"MainPreferences\\General\\Display", false, "Display"},
      {"MainPreferences/General", false, "General"},
      {"Alone", false, "Alone"},
  };
  for (const Callback &c : callbacks)
    EXPECT_EQ(Paths::GlobalCallbackName(c.remembered, c.namesPage), c.name) << c.remembered;
}

TEST(KELAfrPreferencePathsTest, PageFilePaths) {
  struct Case {
    const char *file;
    const char *withoutExtension;
    const char *directory;
    const char *withoutVariant;
  };
  // The variant runs from the last "__" up to the extension, so "Dis__play__Extra.xml" keeps its
  // first "__", and an empty variant as in "Display__.xml" goes too. The extension counts only at
  // the very end: "Display.xml.bak" stays whole. A file without a folder, or right under the root,
  // has an empty directory.
  const Case cases[] = {
      {"A/B/Display.xml", "A/B/Display", "A/B", "A/B/Display.xml"},
      {"A/Display__Extra.xml", "A/Display__Extra", "A", "A/Display.xml"},
      {"A/Dis__play__Extra.xml", "A/Dis__play__Extra", "A", "A/Dis__play.xml"},
      {"A/Display__.xml", "A/Display__", "A", "A/Display.xml"},
      {"A/D__x", "A/D__x", "A", "A/D__x"}, // "__" too near the end to be a variant
      {"/Display.xml", "/Display", "", "/Display.xml"},
      {"Display.xml.bak", "Display.xml.bak", "", "Display.xml.bak"},
      {"", "", "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Paths::WithoutXmlExtension(c.file), c.withoutExtension) << c.file;
    EXPECT_EQ(Paths::DirectoryOfPageFile(c.file), c.directory) << c.file;
    EXPECT_EQ(Paths::WithoutPageVariant(c.file), c.withoutVariant) << c.file;
  }
}

TEST(KELAfrPreferencePathsTest, PageComponentIdentifiers) {
  struct Case {
    bool searchNaming;
    const char *path;
    const char *baseName;
    const char *identifier;
  };
  // Without search naming only the base name counts, so pages called Grid in two folders would
  // share "GridComID". With it the whole path goes in, separators turned into "_", the ".xml"
  // removed and the position prefix kept, as in "1_Grid".
  const Case cases[] = {
      {false, "MainPreferences/General/1_Grid.xml", "Grid", "GridComID"},
      {true, "MainPreferences/General/1_Grid.xml", "Grid", "MainPreferences_General_1_GridComID"},
      {true, "MainPreferences\\General/Display.xml", "Display", "MainPreferences_General_DisplayComID"},
      {true, "ADKPreferences\\Addon.xml", "Addon", "ADKPreferences_AddonComID"},
      {true, "Alone.xml", "Alone", "AloneComID"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Paths::PageComponentIdentifier(c.searchNaming, c.path, c.baseName), c.identifier) << c.path;
}
} // namespace
