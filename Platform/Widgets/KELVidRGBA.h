//===- KELVidRGBA.h - A colour with opacity ---------------------*- C++ -*-===//
#pragma once

#include "KELString.h"

#include <cstdint>
#include <optional>

/// A colour: red, green, blue and alpha, each 0 to 255.
struct KELVidRGBA {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
  bool operator==(const KELVidRGBA &) const = default;

  /// "r g b a": the four components as decimal numbers joined by single blanks.
  KELString ToText() const;
  /// Reads "r g b" or "r g b a" (blank separated, each 0 to 255; alpha 255
  /// when absent); anything else gives no colour.
  static std::optional<KELVidRGBA> FromText(std::string_view text);
};
