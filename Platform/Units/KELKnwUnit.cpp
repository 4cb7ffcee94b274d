//===- KELKnwUnit.cpp - A unit of the built-in dictionary -----------------===//
#include "KELKnwUnit.h"

#include "KELKnwMagnitude.h"

KEL_IMPLEMENT_CLASS(KELKnwUnit, KELBaseUnknown, "Units")

KELSmartPtr<KELIKnwMagnitude> KELKnwUnit::GetMagnitude() const { return KELSmartPtr<KELIKnwMagnitude>(_magnitude); }
