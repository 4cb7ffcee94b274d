//===- KELIKnwMagnitude.h - A magnitude of the units dictionary -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELIKnwUnit.h"
#include "KELKnw.h"
#include "KELListVal.h"
#include "KELSmartPtr.h"
#include "KELString.h"

using KELListValKELIKnwUnit = KELListVal<KELSmartPtr<KELIKnwUnit>>;

/// A physical quantity (LENGTH, ANGLE, TEMPERATURE ...): its base unit, its
/// units, and the user's unit for each unit range. Range 1 is the unit values
/// are normally shown in, the current unit; ranges 2 to 6 are for small, very
/// small, large and very large values and for the other measuring system.
class KELIKnwMagnitude : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELIKnwMagnitude";

  /// Lowest and highest unit range.
  static constexpr int FirstUnitRange = 1;
  static constexpr int LastUnitRange = 6;

  virtual KELString GetName() const = 0;
  virtual KELSmartPtr<KELIKnwUnit> GetBaseUnit() const = 0;
  /// Every unit of the magnitude, base unit included, in the dictionary's order.
  virtual KELListValKELIKnwUnit GetUnits() const = 0;
  /// The unit of range `range` (1 to 6); null for any other range.
  virtual KELSmartPtr<KELIKnwUnit> GetUnitForRange(int range) const = 0;
  /// The unit of range 1.
  virtual KELSmartPtr<KELIKnwUnit> GetCurrentUnit() const = 0;
  /// Makes `unit`, one of this magnitude's units, the current unit. With
  /// `temporary` true the choice lasts for this process only; otherwise it is
  /// also written to the unit settings. E_INVALIDARG for a foreign or null unit.
  virtual HRESULT SetCurrentUnit(KELIKnwUnit *unit, KELKnw::Boolean temporary) = 0;
};
