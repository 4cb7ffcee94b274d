//===- KELMathPoint2Df.h - A pair of floating-point coordinates -*- C++ -*-===//
#pragma once

/// Two single-precision values: a point or a size (x is the width, y the height).
struct KELMathPoint2Df {
  constexpr KELMathPoint2Df() = default;
  constexpr KELMathPoint2Df(float width, float height) : x(width), y(height) {}
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const KELMathPoint2Df &) const = default;
};
