//===- KELAfrPreferencesRegistration.h - The library's registrations -*- C++ -*-===//
#pragma once

#include "KELStatus.h"

/// Registers every factory, class-description builder and interface adapter
/// of the preference library with the object model. The host calls it once
/// after loading the library (it finds it by name); calling it again is
/// harmless.
extern "C" HRESULT KELAfrPreferencesRegisterClasses();
