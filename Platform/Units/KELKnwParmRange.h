//===- KELKnwParmRange.h - Bounds and step of a parameter -------*- C++ -*-===//
#pragma once

/// The bounds and the step of a parameter, in base values. A bound counts only
/// while its flag is 1; a parameter starts without bounds and with step 0.
class KELKnwParmRange {
public:
  void SetRange(double min, int minFlag, double max, int maxFlag);
  void SetStep(double step) { _step = step; }

  double GetMin() const { return _min; }
  double GetMax() const { return _max; }
  int GetMinFlag() const { return _minFlag; }
  int GetMaxFlag() const { return _maxFlag; }
  double GetStep() const { return _step; }

  /// True when `baseValue` lies within the bounds that count.
  bool Contains(double baseValue) const;

private:
  double _min = 0.0;
  double _max = 0.0;
  int _minFlag = 0;
  int _maxFlag = 0;
  double _step = 0.0;
};
