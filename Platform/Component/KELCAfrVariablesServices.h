//===- KELCAfrVariablesServices.h - Global variables of component files -*- C++ -*-===//
#pragma once

#include "KELStatus.h"
#include "KELString.h"

/// Named texts shared by the process and its component files ("$DUMP_Reset_Condition",
/// "$MePreferenceNewTreeFormat", "$IsCAfrPrefODTMode" ...). An element of a
/// component file can be included only while a variable holds a value.
class KELCAfrVariablesServices {
public:
  /// Creates the variable with `value`; E_FAIL, keeping the old value, when
  /// it exists already.
  static HRESULT CreateGlobalVariable(const KELString &name, const KELString &value);
  /// 1 when the variable exists, else 0.
  static int IsExistingGlobalVariable(const KELString &name);
  /// E_FAIL, leaving `value` untouched, when the variable does not exist.
  static HRESULT GetGlobalVariable(const KELString &name, KELString &value);
  /// E_FAIL when the variable does not exist.
  static HRESULT SetGlobalVariable(const KELString &name, const KELString &value);
  static HRESULT DeleteGlobalVariable(const KELString &name);
};
