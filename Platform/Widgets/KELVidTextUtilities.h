//===- KELVidTextUtilities.h - Measuring texts ------------------*- C++ -*-===//
#pragma once

#include "KELMathPoint2Df.h"
#include "KELString.h"
#include "KELUnicodeString.h"

/// Measures texts with the real metrics of the default font, so that columns
/// sized from a measurement fit the text the front end draws with the same
/// font: DejaVu Sans (/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf) at 12
/// pixels (9 points at 96 dpi). Width = the sum of the unhinted advances of
/// the characters (no kerning) of the widest line; height = the font's line
/// height times the number of lines ("\n" starts a line). An empty text
/// measures 0 by one line height.
///
/// When the font file cannot be loaded, one message naming the file is
/// printed on standard output and sizes are estimated: 7/12 of the pixel size
/// per character and 5/4 of it as height (7 and 15 pixels at 12 pixels).
class KELVidTextUtilities {
public:
  static constexpr const char *DefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int DefaultPixelSize = 12;

  /// The size of `text` in the default font, in pixels (x width, y height).
  static KELMathPoint2Df GetDefaultStringSize(const KELUnicodeString &text);

  /// Replaces the default font (file and pixel size); the next measurement
  /// loads it. Returns false, and keeps the estimate in use, when it cannot
  /// be loaded.
  static bool SetDefaultFont(const KELString &fontFile, int pixelSize);
  /// True while measurements use real font metrics rather than the estimate.
  static bool IsUsingFontMetrics();
};
