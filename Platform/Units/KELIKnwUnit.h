//===- KELIKnwUnit.h - A unit of the units dictionary -----------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"
#include "KELString.h"

class KELIKnwMagnitude;

/// A unit of one magnitude ("mm" of LENGTH, "deg" of ANGLE). Converts between
/// values in this unit and values in the magnitude's base unit; a value taken
/// to base and back comes back as the same double for every value a user can
/// type.
class KELIKnwUnit : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELIKnwUnit";

  virtual KELString GetName() const = 0;
  /// The magnitude this unit belongs to; null once the dictionary is gone.
  virtual KELSmartPtr<KELIKnwMagnitude> GetMagnitude() const = 0;
  /// A value in this unit expressed in the base unit.
  virtual double ConvertToBaseValue(double value) const = 0;
  /// A base value expressed in this unit.
  virtual double ConvertFromBaseValue(double baseValue) const = 0;
};
