//===- KELKnwParmDictionary.h - Magnitudes and units by name ----*- C++ -*-===//
#pragma once

#include "KELIKnwUnitSettings.h"
#include "KELKnwMagnitude.h"

#include <memory>

/// The magnitudes and units of the platform, found by name ignoring case. Unit
/// names are unique across the dictionary ignoring case, so a unit name alone
/// says which magnitude it belongs to.
class KELKnwParmDictionary : public KELBaseUnknown {
  KEL_DECLARE_CLASS(KELKnwParmDictionary)
public:
  /// The built-in magnitudes and units.
  KELKnwParmDictionary();

  /// The magnitude called `name`, or null.
  KELSmartPtr<KELIKnwMagnitude> FindMagnitude(std::string_view name) const;
  /// The unit called `name`, of any magnitude, or null.
  KELSmartPtr<KELIKnwUnit> FindUnit(std::string_view name) const;
  KELListVal<KELSmartPtr<KELIKnwMagnitude>> GetMagnitudes() const;

  /// Re-reads every magnitude's range units from `settings` (null: the
  /// built-in choices).
  void UseUnitSettings(const std::shared_ptr<KELIKnwUnitSettings> &settings);

private:
  KELListVal<KELSmartPtr<KELKnwMagnitude>> _magnitudes;
};
