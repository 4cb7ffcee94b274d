//===- KELProfileDefaultValues.cpp - Default values from a profile --------===//
#include "KELProfileDefaultValues.h"

// Turns a profile into a table of default values keyed by repository and setting name joined
// without a separator: "General" and "Color" are found under "GeneralColor". An unknown key gives
// S_FALSE and leaves the output value as it was.
KEL_IMPLEMENT_CLASS(KELProfileDefaultValues, KELBaseUnknown, "AfrProperties")

KELProfileDefaultValues::KELProfileDefaultValues(const KELProfile &profile) {
  for (const KELProfile::Setting &setting : profile.GetSettings())
    _values.emplace(setting.repository + setting.name, setting.value);
}

HRESULT KELProfileDefaultValues::GetDefaultValue(const KELString &key, KELProfileValue &value) const {
  auto found = _values.find(key);
  if (found == _values.end())
    return S_FALSE;
  value = found->second;
  return S_OK;
}
