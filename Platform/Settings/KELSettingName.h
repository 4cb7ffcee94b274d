//===- KELSettingName.h - A setting or repository name argument -*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELUnicodeString.h"

#include <string>
#include <string_view>

/// The name argument of the settings store's calls: callers hold names as
/// `const char *`, `KELString`, `KELUnicodeString` or `std::string`, and each
/// converts implicitly. It only views the caller's text for the call.
class KELSettingName {
public:
  KELSettingName(const char *name) : _name(name ? name : "") {}
  KELSettingName(const std::string &name) : _name(name) {}
  KELSettingName(std::string_view name) : _name(name) {}
  KELSettingName(const KELString &name) : _name(name.View()) {}
  KELSettingName(const KELUnicodeString &name) : _name(name.ConvertToUTF8()) {}

  std::string_view View() const { return _name; }

private:
  std::string_view _name;
};
