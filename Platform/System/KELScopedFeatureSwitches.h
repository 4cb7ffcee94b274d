//===- KELScopedFeatureSwitches.h - Feature switches for a scope -*- C++ -*-===//
#pragma once

#include "KELFeatureSwitches.h"

#include <initializer_list>
#include <string>
#include <utility>

/// Sets feature switches for as long as it lives, over the switches in force
/// when it is made, and gives those back when it ends. Tests hold one in
/// their body or their fixture, so that a switch needs no program of its own.
/// What reads a switch when it is built keeps what it read: build it after
/// the scope is made. Scopes nest and end in the reverse order of their
/// making; one that ends out of order stops the process, since the switches
/// it would give back no longer exist.
class KELScopedFeatureSwitches {
public:
  /// Sets each switch to its version (0 turns it off).
  KELScopedFeatureSwitches(std::initializer_list<std::pair<std::string, int>> versions);
  ~KELScopedFeatureSwitches();

  KELScopedFeatureSwitches(const KELScopedFeatureSwitches &) = delete;
  KELScopedFeatureSwitches &operator=(const KELScopedFeatureSwitches &) = delete;

private:
  KELFeatureSwitches _switches;
  const KELFeatureSwitches *_outer = nullptr;
};
