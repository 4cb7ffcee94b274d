//===- KELKnwUnit.h - A unit of the built-in dictionary ---------*- C++ -*-===//
#pragma once

#include "KELIKnwUnit.h"
#include "KELKnwConversion.h"

class KELKnwMagnitude;

/// A unit of the built-in dictionary: a name and its conversion to the base
/// unit. Its magnitude owns it and tells it when it goes.
class KELKnwUnit : public KELIKnwUnit {
  KEL_DECLARE_CLASS(KELKnwUnit)
public:
  KELKnwUnit(KELString name, KELKnwConversion conversion) : _name(std::move(name)), _conversion(conversion) {}

  KELString GetName() const override { return _name; }
  KELSmartPtr<KELIKnwMagnitude> GetMagnitude() const override;
  double ConvertToBaseValue(double value) const override { return _conversion.ToBase(value); }
  double ConvertFromBaseValue(double baseValue) const override { return _conversion.FromBase(baseValue); }

  /// Called by the owning magnitude; null when the magnitude goes.
  void SetMagnitude(KELKnwMagnitude *magnitude) { _magnitude = magnitude; }

private:
  KELString _name;
  KELKnwConversion _conversion;
  KELKnwMagnitude *_magnitude = nullptr;
};
