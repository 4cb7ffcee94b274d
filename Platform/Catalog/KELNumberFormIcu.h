//===- KELNumberFormIcu.h - ICU's number services, loaded at first use -*- C++ -*-===//
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The number forms' way to ICU: its module (KELNumberFormIcuModule, beside
/// the platform library) is loaded at the first call, so that a process that
/// never needs ICU's number services maps none of ICU in (some 1.6 MB at its
/// start, 4 MB once used). Texts are UTF-8. When the module cannot be loaded,
/// that is told once on standard error and every call fails as ICU failing
/// would. Safe from any thread.
class KELNumberFormIcu {
public:
  /// `value` in the form of `locale`; nullopt when ICU fails.
  static std::optional<std::string> Format(const char *locale, double value, bool grouped);
  /// The decimal separator of `locale`, or with `grouping` its grouping
  /// separator; empty when ICU fails.
  static std::string Symbol(const char *locale, bool grouping);
  /// True when ICU reads the whole of `text` strictly in the form of
  /// `locale` as a finite number, then stored in `value`.
  static bool Read(const char *locale, std::string_view text, double &value);

  /// The file of the module.
  static std::string ModulePath();
};
