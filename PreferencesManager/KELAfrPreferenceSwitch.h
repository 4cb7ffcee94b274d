//===- KELAfrPreferenceSwitch.h - The window's reading of a feature switch -*- C++ -*-===//
#pragma once

#include "KELPlatformQueries.h"

/// True when the feature switch `name` is on (version 1 or later). The
/// manager, the controller and their helpers read every switch through it.
inline bool KELAfrSwitchOn(const char *name) { return IsNewRecordVersion(name, 1) != 0; }
