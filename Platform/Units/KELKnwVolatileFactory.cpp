//===- KELKnwVolatileFactory.cpp - Maker of unstored parameters -----------===//
#include "KELKnwVolatileFactory.h"

#include "KELKnwParm.h"

// Makes parameters that belong to their holders alone; the factory keeps no list of them.
KEL_IMPLEMENT_CLASS(KELKnwVolatileFactory, KELBaseUnknown, "Units")

KELSmartPtr<KELIKnwParm> KELKnwVolatileFactory::CreateParm(KELIKnwMagnitude *magnitude, const KELString &name,
                                                           double baseValue) const {
  // A parameter needs a magnitude to give its base value a unit.
  if (!magnitude)
    return {};
  return KELSmartPtr<KELIKnwParm>::Adopt(new KELKnwParm(magnitude, name, baseValue));
}
