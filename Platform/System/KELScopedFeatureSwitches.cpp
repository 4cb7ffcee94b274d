//===- KELScopedFeatureSwitches.cpp - Feature switches for a scope --------===//
#include "KELScopedFeatureSwitches.h"

#include <cstdio>
#include <cstdlib>

// Copies the switches in force, changes the copy and installs its address; the destructor puts the
// outer set back and checks that its own was the one installed.
KELScopedFeatureSwitches::KELScopedFeatureSwitches(std::initializer_list<std::pair<std::string, int>> versions)
    : _switches(KELFeatureSwitches::Get()) {
  for (const auto &[name, version] : versions)
    _switches.SetVersion(name, version);
  // Installed last, once the copy holds every version.
  _outer = KELFeatureSwitches::Replace(&_switches);
}

KELScopedFeatureSwitches::~KELScopedFeatureSwitches() {
  const KELFeatureSwitches *ended = KELFeatureSwitches::Replace(_outer);
  if (ended != &_switches) {
    std::fprintf(stderr, "feature switch scopes ended out of order: an inner scope outlived this one\n");
    std::abort();
  }
}
