//===- KELProfile.h - A user profile of setting values ----------*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <string_view>
#include <variant>
#include <vector>

/// One value of a profile: a list of unsigned integers (a colour holds
/// three), integers, floats, doubles or texts; monostate for none.
using KELProfileValue = std::variant<std::monostate, KELListVal<unsigned int>, KELListValint, KELListVal<float>,
                                     KELListValdouble, KELListValKELUnicodeString>;

/// A profile: setting values by repository, read from a profile file (a
/// JSON object, see the installation's profile folder). A profile is read
/// whole or not at all: a file with one bad entry gives no profile.
class KELProfile {
public:
  struct Setting {
    KELString repository;
    KELString name;
    KELProfileValue value;
  };

  /// Reads the profile text `text`; `origin` names it in messages. On
  /// failure returns false and `error` names the origin and the place (line
  /// and column of a syntax error, or the path of the bad entry).
  static bool Parse(std::string_view text, const KELString &origin, KELProfile &profile, KELString &error);
  /// Reads the profile file `path`.
  static bool Load(const KELString &path, KELProfile &profile, KELString &error);

  const KELString &GetName() const { return _name; }
  const std::vector<Setting> &GetSettings() const { return _settings; }
  /// The value of `name` in `repository` (exact names), or null.
  const KELProfileValue *Find(std::string_view repository, std::string_view name) const;

private:
  KELString _name;
  std::vector<Setting> _settings;
};
