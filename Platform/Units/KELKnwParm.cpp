//===- KELKnwParm.cpp - A parameter made by the volatile factory ----------===//
#include "KELKnwParm.h"

#include <cmath>

KEL_IMPLEMENT_CLASS(KELKnwParm, KELBaseUnknown, "Units")

HRESULT KELKnwParm::SetValue(double baseValue) {
  if (std::isnan(baseValue))
    return E_INVALIDARG;
  _value = baseValue;
  return S_OK;
}
