//===- KELKnwConversion.h - Unit value to base value and back ---*- C++ -*-===//
#pragma once

/// The conversion of one unit: base = (value + offset) * factor. Going back is
/// the exact inverse wherever one exists: the value returned is a double that
/// converts to the given base value again, and among those the one with the
/// fewest decimal digits, so that a value a user typed comes back unchanged
/// after a trip through the base unit (12.7 mm stays 12.7, 0.1 degC stays 0.1).
class KELKnwConversion {
public:
  /// `factor` must be positive; offset units (temperatures) give a non-zero offset.
  constexpr KELKnwConversion(double factor = 1.0, double offset = 0.0) : _factor(factor), _offset(offset) {}

  double ToBase(double value) const { return (value + _offset) * _factor; }
  double FromBase(double baseValue) const;

  double GetFactor() const { return _factor; }
  double GetOffset() const { return _offset; }

private:
  double ApproximateFromBase(double baseValue) const { return baseValue / _factor - _offset; }
  /// A value near `guess` that converts to `baseValue`, or `guess` when none is near.
  double NearbyPreimage(double guess, double baseValue) const;
  /// The lowest (`upward` false) or highest value converting to `baseValue`,
  /// starting from `preimage`, one that does.
  double PreimageBound(double preimage, double baseValue, bool upward) const;

  double _factor;
  double _offset;
};
