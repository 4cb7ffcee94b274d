//===- KELAfrColourText.cpp - Colours as value texts ----------------------===//
#include "KELAfrColourText.h"

#include "KELAfrNumberText.h"

// Turns a colour into its value text, back again, and into the byte form of a colour field. Read
// works through the text word by word.
KELString KELAfrColourText::Format(const Components &colour) {
  return KELString::Format("%d %d %d %d", colour.red, colour.green, colour.blue, colour.alpha);
}

KELAfrColourText::Components KELAfrColourText::Read(const KELString &text, int *taken) {
  Components colour;
  int *slots[] = {&colour.red, &colour.green, &colour.blue, &colour.alpha};
  int read = 0;
  KELString rest = text.Stripped();
  while (!rest.IsEmpty()) {
    int blank = rest.Search(" ");
    if (blank < 0) {
      if (read == 3 && KELAfrNumberText::ReadInt(rest, colour.alpha))
        ++read;
      break;
    }
    // A word that is no number still uses up its slot: in "10 x 30 40" the 30 goes to blue and the
    // 40 to alpha.
    if (read < 4)
      KELAfrNumberText::ReadInt(rest.SubString(0, blank), *slots[read++]);
    rest = rest.SubString(blank + 1).Stripped();
  }
  if (taken)
    *taken = read;
  return colour;
}

KELVidRGBA KELAfrColourText::ToRGBA(const Components &colour) {
  // The cast keeps the low eight bits, so 256 becomes 0.
  auto byte = [](int component) { return static_cast<std::uint8_t>(component); };
  return KELVidRGBA{byte(colour.red), byte(colour.green), byte(colour.blue), byte(colour.alpha)};
}
