//===- AfrIDefaultProfileValues.h - Default values of the profile -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELProfile.h"

/// The application frame's default profile values: the value a setting
/// takes in the installation's default profile, looked up by the key
/// "repository name" followed directly by "setting name". A reset to
/// administrator values writes it over the administrator's value.
class AfrIDefaultProfileValues : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "AfrIDefaultProfileValues";

  /// Fills `value` for `key`: S_OK when the default profile holds it,
  /// S_FALSE (and `value` left alone) when it does not.
  virtual HRESULT GetDefaultValue(const KELString &key, KELProfileValue &value) const = 0;
};
