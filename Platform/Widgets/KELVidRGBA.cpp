//===- KELVidRGBA.cpp - A colour with opacity -----------------------------===//
#include "KELVidRGBA.h"

#include <charconv>
#include <vector>

// Converts a colour to and from blank-separated decimal text, so that what ToText writes, FromText
// reads back as the same colour.
KELString KELVidRGBA::ToText() const { return KELString::Format("%u %u %u %u", red, green, blue, alpha); }

std::optional<KELVidRGBA> KELVidRGBA::FromText(std::string_view text) {
  std::vector<int> components;
  const char *at = text.data();
  const char *end = text.data() + text.size();
  while (at < end) {
    while (at < end && *at == ' ')
      ++at;
    if (at == end)
      break;
    int component = -1;
    auto [next, error] = std::from_chars(at, end, component);
    // The number must end at a blank or at the end of the text, so "12x", "-1" and "256" are all
    // refused. Extra blanks are skipped, but a tab is not.
    if (error != std::errc() || component < 0 || component > 255 || (next < end && *next != ' '))
      return std::nullopt;
    components.push_back(component);
    at = next;
  }
  // Empty text gives no components and is refused here.
  if (components.size() != 3 && components.size() != 4)
    return std::nullopt;
  KELVidRGBA colour;
  colour.red = static_cast<std::uint8_t>(components[0]);
  colour.green = static_cast<std::uint8_t>(components[1]);
  colour.blue = static_cast<std::uint8_t>(components[2]);
  colour.alpha = components.size() == 4 ? static_cast<std::uint8_t>(components[3]) : 255;
  return colour;
}
