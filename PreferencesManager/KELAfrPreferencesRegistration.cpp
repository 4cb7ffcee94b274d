//===- KELAfrPreferencesRegistration.cpp - The library's registrations ----===//
#include "KELAfrPreferencesRegistration.h"

#include "KELAfrControlsRegistration.h"
#include "KELAfrDumpRegistration.h"
#include "KELAfrLockRegistration.h"
#include "KELAfrManagerRegistration.h"
#include "KELAfrModelRegistration.h"
#include "KELObjectModel.h"
#include "KELPlatformRegistration.h"

// Registers the platform's classes first, then hands the one shared object model to the controls,
// model, lock, manager and dump parts in turn; no step's outcome is examined, so the answer is
// S_OK.
extern "C" HRESULT KELAfrPreferencesRegisterClasses() {
  KELPlatformRegisterClasses();
  KELObjectModel &model = KELObjectModel::Get();
  KELAfrControlsRegisterClasses(model);
  KELAfrModelRegisterClasses(model);
  KELAfrLockRegisterClasses(model);
  KELAfrManagerRegisterClasses(model);
  KELAfrDumpRegisterClasses(model);
  return S_OK;
}
