//===- KELIFrameSettings.h - The frame's access to setting values -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELProfile.h"

/// How the frame services (profiles, the export of older editors' values)
/// read and write setting values: by repository and setting name, with the
/// value's own type. The application frame holds the one in use
/// (KELApplicationFrame::SetSettings); the settings store's access
/// (KELFrameStoreSettings) is the default.
class KELIFrameSettings : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELIFrameSettings";

  /// The current value of `name` in `repository`: S_OK and `value` filled,
  /// or S_FALSE when the setting has no value (or the repository is unknown).
  virtual HRESULT ReadValue(const KELString &repository, const KELString &name, KELProfileValue &value) = 0;
  /// Writes `value` as the working value of `name`; negative when refused
  /// (a locked setting, an unknown repository).
  virtual HRESULT WriteValue(const KELString &repository, const KELString &name, const KELProfileValue &value) = 0;
  /// Makes the working values of `repository` persistent.
  virtual HRESULT Save(const KELString &repository) = 0;
};
