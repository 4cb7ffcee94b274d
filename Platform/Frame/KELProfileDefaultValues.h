//===- KELProfileDefaultValues.h - Default values from a profile -*- C++ -*-===//
#pragma once

#include "AfrIDefaultProfileValues.h"

#include <map>

/// The default profile values of one profile file. It answers the query
/// for AfrIDefaultProfileValues through the object model's registration.
class KELProfileDefaultValues : public AfrIDefaultProfileValues {
  KEL_DECLARE_CLASS(KELProfileDefaultValues)
public:
  explicit KELProfileDefaultValues(const KELProfile &profile);

  HRESULT GetDefaultValue(const KELString &key, KELProfileValue &value) const override;

protected:
  ~KELProfileDefaultValues() override = default;

private:
  std::map<KELString, KELProfileValue, std::less<>> _values;
};
