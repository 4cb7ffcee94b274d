//===- KELKnwGlobalFunctions.cpp - Entry points of the dictionary ---------===//
#include "KELKnwGlobalFunctions.h"

#include "KELKnwRepositoryUnitSettings.h"

#include <mutex>

namespace {
// Holds the one dictionary, factory and settings object of the process and hands them out. Each
// entry point locks the mutex, and the getters build the objects if needed before they copy a
// pointer out. Settings given before the dictionary exists wait here until it is built.
struct Literals {
  std::mutex mutex;
  KELSmartPtr<KELKnwParmDictionary> dictionary;
  KELSmartPtr<KELKnwVolatileFactory> factory;
  // The settings store keeps the user's units unless the host says otherwise.
  std::shared_ptr<KELIKnwUnitSettings> settings = std::make_shared<KELKnwRepositoryUnitSettings>();
};

// Built on the first call, which C++ makes safe between threads.
Literals &TheLiterals() {
  static Literals literals;
  return literals;
}

// The caller must hold the mutex. A non-null dictionary marks the work as done.
void MakeLiterals(Literals &literals) {
  if (literals.dictionary)
    return;
  literals.dictionary = KELSmartPtr<KELKnwParmDictionary>::Adopt(new KELKnwParmDictionary());
  literals.factory = KELSmartPtr<KELKnwVolatileFactory>::Adopt(new KELKnwVolatileFactory());
  literals.dictionary->UseUnitSettings(literals.settings);
}
} // namespace

HRESULT KELKnwGlobalFunctions::InitializeLiteralsEnvironment() {
  Literals &literals = TheLiterals();
  std::lock_guard lock(literals.mutex);
  MakeLiterals(literals);
  return S_OK;
}

HRESULT KELKnwGlobalFunctions::GetVolatileFactory(KELSmartPtr<KELKnwVolatileFactory> &factory) {
  Literals &literals = TheLiterals();
  std::lock_guard lock(literals.mutex);
  MakeLiterals(literals);
  factory = literals.factory;
  return factory ? S_OK : E_FAIL;
}

HRESULT KELKnwGlobalFunctions::GetParmDictionary(KELSmartPtr<KELKnwParmDictionary> &dictionary) {
  Literals &literals = TheLiterals();
  std::lock_guard lock(literals.mutex);
  MakeLiterals(literals);
  dictionary = literals.dictionary;
  return dictionary ? S_OK : E_FAIL;
}

void KELKnwGlobalFunctions::SetUnitSettings(std::shared_ptr<KELIKnwUnitSettings> settings) {
  Literals &literals = TheLiterals();
  std::lock_guard lock(literals.mutex);
  literals.settings = std::move(settings);
  // Without a dictionary there is nothing to update: MakeLiterals passes the stored settings on
  // later.
  if (literals.dictionary)
    literals.dictionary->UseUnitSettings(literals.settings);
}
