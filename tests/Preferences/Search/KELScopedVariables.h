//===- KELScopedVariables.h - Environment variables set for one test -*- C++ -*-===//
#pragma once

#include "KELEnvironment.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

/// Sets (or unsets, given no value) environment variables for the life of
/// the object and puts the old values back after; the platform's kept
/// answers are forgotten on the way in and out.
class KELScopedVariables {
public:
  explicit KELScopedVariables(std::initializer_list<std::pair<std::string, std::optional<std::string>>> values) {
    for (const auto &[name, value] : values) {
      const char *old = std::getenv(name.c_str());
      _old[name] = old ? std::optional<std::string>(old) : std::nullopt;
      Put(name, value);
    }
    KELEnvironment::ForgetKeptValues();
  }
  ~KELScopedVariables() {
    for (const auto &[name, value] : _old)
      Put(name, value);
    KELEnvironment::ForgetKeptValues();
  }
  KELScopedVariables(const KELScopedVariables &) = delete;
  KELScopedVariables &operator=(const KELScopedVariables &) = delete;

private:
  static void Put(const std::string &name, const std::optional<std::string> &value) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  std::map<std::string, std::optional<std::string>> _old;
};
