//===- KELFrameStoreSettings.h - Setting values of the settings store -*- C++ -*-===//
#pragma once

#include "KELIFrameSettings.h"

/// The frame's settings access over the settings store's repositories
/// (KELSysSettingRepository), the default of KELApplicationFrame.
///
/// The store reads by type, so a value is read as what it reads as first: a
/// text; else, for one, three, four and then every other count of values,
/// whole numbers as int (or unsigned, beyond the int range), other numbers
/// as double (a float reads as the double of the same value). The values are
/// kept, not the stored type: the store converts numbers on reading, so a
/// value written back reads as before.
class KELFrameStoreSettings : public KELIFrameSettings {
  KEL_DECLARE_CLASS(KELFrameStoreSettings)
public:
  KELFrameStoreSettings() = default;

  HRESULT ReadValue(const KELString &repository, const KELString &name, KELProfileValue &value) override;
  HRESULT WriteValue(const KELString &repository, const KELString &name, const KELProfileValue &value) override;
  HRESULT Save(const KELString &repository) override;

protected:
  ~KELFrameStoreSettings() override = default;
};
