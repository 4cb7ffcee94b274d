//===- KELAfrColourText.h - Colours as value texts --------------*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELVidRGBA.h"

/// The value text of a colour setting: red, green, blue and alpha as decimal
/// numbers joined by single blanks ("10 20 30 255").
class KELAfrColourText {
public:
  struct Components {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
    bool operator==(const Components &) const = default;
  };

  static KELString Format(const Components &colour);
  /// Reads the blank-separated numbers of `text` into red, green, blue and
  /// alpha in turn (numbers past the fourth are ignored). The last number of
  /// the text counts only as the alpha, after exactly three numbers; so
  /// "10 20 30 40" gives (10, 20, 30, 40) and "10 20 30" gives
  /// (10, 20, 0, 255), the colour of red and green only. Missing components
  /// stay 0, the alpha 255. `taken` (when given) tells how many of the four
  /// components the text gave.
  static Components Read(const KELString &text, int *taken = nullptr);
  /// The colour of a colour field (each component as a byte).
  static KELVidRGBA ToRGBA(const Components &colour);
};
