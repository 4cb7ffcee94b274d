//===- KELTestControlPage.h - The page of the controls under test -*- C++ -*-===//
#pragma once

#include "KELIAfrControlPage.h"
#include "KELSettingRepository.h"
#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"

/// The page of the controls under test: its repositories and resource file.
class KELTestControlPage : public KELIAfrControlPage {
public:
  KELSettingRepository *GetSettingRepository() override { return user.Get(); }
  KELSysSettingRepository *GetSysSettingRepository() override { return system.Get(); }
  KELString GetPageResourceFile() const override { return resourceFile; }

  KELSmartPtr<KELSettingRepository> user;
  KELSmartPtr<KELSysSettingRepository> system;
  KELString resourceFile;
};
