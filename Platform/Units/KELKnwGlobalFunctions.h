//===- KELKnwGlobalFunctions.h - Entry points of the dictionary -*- C++ -*-===//
#pragma once

#include "KELIKnwUnitSettings.h"
#include "KELKnwParmDictionary.h"
#include "KELKnwVolatileFactory.h"

#include <memory>

/// The entry points of the units dictionary. The dictionary and the factory
/// are made once per process, on the first call of any of these.
class KELKnwGlobalFunctions {
public:
  /// Makes the dictionary and the factory if they do not exist yet.
  static HRESULT InitializeLiteralsEnvironment();
  /// The factory of unstored parameters.
  static HRESULT GetVolatileFactory(KELSmartPtr<KELKnwVolatileFactory> &factory);
  /// The dictionary of magnitudes and units.
  static HRESULT GetParmDictionary(KELSmartPtr<KELKnwParmDictionary> &dictionary);

  /// Where the user's units are read and written: the settings store
  /// (KELKnwRepositoryUnitSettings) until this is called; null keeps the
  /// built-in choices only. The dictionary re-reads every range unit at once.
  static void SetUnitSettings(std::shared_ptr<KELIKnwUnitSettings> settings);
};
