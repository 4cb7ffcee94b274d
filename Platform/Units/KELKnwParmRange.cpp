//===- KELKnwParmRange.cpp - Bounds and step of a parameter ---------------===//
#include "KELKnwParmRange.h"

// Stores bounds with flags reduced to 0 or 1, and tests values against them; a value equal to a
// bound is inside.
void KELKnwParmRange::SetRange(double min, int minFlag, double max, int maxFlag) {
  _min = min;
  _minFlag = minFlag ? 1 : 0;
  _max = max;
  _maxFlag = maxFlag ? 1 : 0;
}

bool KELKnwParmRange::Contains(double baseValue) const {
  if (_minFlag && baseValue < _min)
    return false;
  if (_maxFlag && baseValue > _max)
    return false;
  return true;
}
