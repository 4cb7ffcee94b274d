//===- KELIKnwParm.h - A parameter of the units dictionary ------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELIKnwMagnitude.h"
#include "KELKnwParmRange.h"
#include "KELSmartPtr.h"
#include "KELString.h"

/// A named value of one magnitude, held in the magnitude's base unit, with a
/// range. A magnitude field of a form shows it in a unit of the magnitude.
class KELIKnwParm : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELIKnwParm";

  virtual KELString GetName() const = 0;
  virtual KELSmartPtr<KELIKnwMagnitude> GetMagnitude() const = 0;
  /// The value as a real number, in the base unit.
  virtual double GetValue() const = 0;
  /// Sets the value, given in the base unit. The range does not clamp it:
  /// whoever edits the value checks it against the range.
  virtual HRESULT SetValue(double baseValue) = 0;
  /// The parameter's range, owned by the parameter; null when it has none.
  virtual KELKnwParmRange *GetRange() = 0;
};
