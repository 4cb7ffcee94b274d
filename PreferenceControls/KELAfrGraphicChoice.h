//===- KELAfrGraphicChoice.h - Line types, symbols, cursors ... -*- C++ -*-===//
#pragma once

#include "KELMathPoint2Df.h"
#include "KELString.h"

/// An integer setting shown by a picture chooser: a line type, a line
/// thickness, a symbol, a cursor, an arrow or a centre mark. Each kind has
/// its range of stored values, the offset between the stored value and the
/// chooser's position, its field and its tweaker.
struct KELAfrGraphicChoice {
  const char *representationType;
  /// The ".LineType" resource that picks this row, or null for any.
  const char *variant;
  int lowest;
  int highest;
  /// Stored value - shownOffset = position shown.
  int shownOffset;
  /// Position reported by the chooser + writtenOffset = value stored.
  int writtenOffset;
  const char *fieldPrefix;
  const char *tweakerClass;
  KELMathPoint2Df fieldDimension;
  /// Under the newer repository kind, a value text outside the range is
  /// shown as the lowest value.
  bool clampsValueTexts;

  bool Holds(long long value) const { return value >= lowest && value <= highest; }

  /// The row of `representationType` (for "LineType" the row of `variant`),
  /// or null when it is no graphic choice.
  static const KELAfrGraphicChoice *Find(const KELString &representationType, const KELString &variant);
};
