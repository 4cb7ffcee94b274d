//===- KELKnwVolatileFactory.h - Maker of unstored parameters ---*- C++ -*-===//
#pragma once

#include "KELIKnwParm.h"

/// Makes parameters that are not stored anywhere: a form's magnitude field
/// holds one for as long as it shows it.
class KELKnwVolatileFactory : public KELBaseUnknown {
  KEL_DECLARE_CLASS(KELKnwVolatileFactory)
public:
  /// A new parameter of `magnitude` named `name` holding `baseValue`; null
  /// without a magnitude.
  KELSmartPtr<KELIKnwParm> CreateParm(KELIKnwMagnitude *magnitude, const KELString &name, double baseValue) const;
};
