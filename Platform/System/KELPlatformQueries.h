//===- KELPlatformQueries.h - Queries about the running platform -*- C++ -*-===//
#pragma once

#include "KELString.h"

/// Non-zero when the feature switch `name` is set to `version` or above.
int IsNewRecordVersion(const char *name, int version);

/// True in A2X mode: environment variable "KELA2XMode" set to a non-zero number.
bool isA2X();

/// The development stage: the number in "KELDevelopmentStage" (0 when unset).
/// The argument is not used.
int KELDevelopmentStage(int unused);

/// The user-interface language name, such as "English", "French" or
/// "German": environment variable "KELUILanguage", "English" when unset.
KELString GetUserInterfaceLanguageName();

/// The installation root ("KELInstallationRoot"), empty when unset.
KELString KELInstallationRoot();
