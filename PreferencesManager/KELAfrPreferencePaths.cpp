//===- KELAfrPreferencePaths.cpp - Names of trees, nodes and page files ---===//
#include "KELAfrPreferencePaths.h"

#include <algorithm>
#include <array>

namespace KELAfrPreferencePaths {

// Every index is checked against the length first, so an empty or short name falls through to -1.
// "0_X" gives 0, which is a position and not the -1 of a missing prefix; "123_X" gives -1, because
// the underscore must follow the first or second digit.
int PositionOf(const KELString &name) {
  auto digit = [&](int at) { return at < name.GetLengthInChar() && name[at] >= '0' && name[at] <= '9'; };
  auto underscore = [&](int at) { return at < name.GetLengthInChar() && name[at] == '_'; };
  if (digit(0) && underscore(1))
    return name[0] - '0';
  if (digit(0) && digit(1) && underscore(2))
    return 10 * (name[0] - '0') + (name[1] - '0');
  return -1;
}

void TrimPositionPrefix(KELString &name) {
  int position = PositionOf(name);
  if (position < 0)
    return;
  // The value alone does not tell the width of the prefix: "3_X" and "03_X" both give 3. Testing
  // name[1] tells them apart, so the first loses two characters and the second three.
  name = name.SubString(position < 10 && name[1] == '_' ? 2 : 3);
}

// With "3_A", "3_B" and "4_C" the first takes slot 3, the second moves up to 4 and the third,
// finding 4 taken, to 5. A prefix asks for 99 at most, so the slots from 100 up are reached by
// this moving up alone.
KELListValKELString SortedByPosition(const KELListValKELString &pages) {
  // The slots point into `pages` and copy nothing, so `pages` must stay unchanged until the
  // ordered list is built.
  std::array<const KELString *, PositionSlots> slots{};
  KELListValKELString unpositioned;
  for (const KELString &page : pages) {
    int slot = PositionOf(page);
    // Slot 0 is never asked for by a real page; such a page and one that
    // finds every slot above its own taken keep their order at the end.
    if (slot > 0)
      while (slot < PositionSlots && slots[static_cast<std::size_t>(slot)])
        ++slot;
    if (slot <= 0 || slot >= PositionSlots)
      unpositioned.Append(page);
    else
      slots[static_cast<std::size_t>(slot)] = &page;
  }
  KELListValKELString ordered;
  for (const KELString *page : slots)
    if (page)
      ordered.Append(*page);
  ordered.Append(unpositioned);
  return ordered;
}

KELString NewFormatKey(KELString path) {
  // Backslashes become slashes first, so that the last replacement turns both separators into
  // dots.
  path.ReplaceAll("\\", "/");
  path.ReplaceAll("-", "_");
  path.ReplaceAll(" ", "");
  path.ReplaceAll("/", ".");
  if (path.EndsWith("."))
    path = path.SubString(0, path.GetLengthInChar() - 1);
  return path;
}

void RemoveLastName(KELString &path) {
  int last = path.SearchLast("\\");
  path = last < 0 ? KELString() : path.SubString(0, last);
}

KELString DefaultNodeName(bool newTreeFormat) { return newTreeFormat ? "Profile" : "General"; }

KELString GlobalCallbackName(const KELString &remembered, bool namesPage) {
  int slash = remembered.SearchLast("/");
  int backslash = remembered.SearchLast("\\");
  if (namesPage) {
    // The node name lies between the last backslash and the last slash: "Main\\Display/X.xml"
    // gives "Display". Without a backslash before the slash there is no node name to take.
    if (slash > 0 && backslash >= 0 && backslash < slash)
      return remembered.SubString(backslash + 1, slash - backslash - 1);
    return KELString();
  }
  // With neither separator the maximum is -1, so the text is taken from 0, whole.
  return remembered.SubString(std::max(slash, backslash) + 1);
}

KELString WithoutXmlExtension(const KELString &file) {
  return file.EndsWith(".xml") ? file.SubString(0, file.GetLengthInChar() - 4) : file;
}

KELString DirectoryOfPageFile(const KELString &pageFile) {
  int last = pageFile.SearchLast("/");
  return last > 0 ? pageFile.SubString(0, last) : KELString();
}

KELString WithoutPageVariant(const KELString &pageFile) {
  int variant = pageFile.SearchLast("__");
  int length = pageFile.GetLengthInChar();
  // The last four characters are kept as the extension, so a "__" that starts within them is no
  // variant part. In "A/Display__Extra.xml" it starts at 9, and 16 is the highest start accepted.
  if (variant < 0 || variant > length - 4)
    return pageFile;
  return pageFile.SubString(0, variant) + pageFile.SubString(length - 4);
}

KELString PageComponentIdentifier(bool searchNaming, const KELString &pagePath, const KELString &baseName) {
  if (!searchNaming)
    return baseName + "ComID";
  KELString identifier = pagePath;
  identifier.ReplaceAll("/", "_");
  identifier.ReplaceAll("\\", "_");
  identifier.ReplaceAll(".xml", "");
  return identifier + "ComID";
}

KELString PageComponentClass(const KELString &baseName) {
  KELString name = baseName;
  int variant = name.SearchLast("__");
  // A "__" at index 0 or 1 does not count as a variant mark, so the name before the cut has at
  // least two characters.
  if (variant > 1)
    name = name.SubString(0, variant);
  return name + "settings";
}

} // namespace KELAfrPreferencePaths
