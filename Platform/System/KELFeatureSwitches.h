//===- KELFeatureSwitches.h - Named behaviour versions ----------*- C++ -*-===//
#pragma once

#include "KELString.h"

#include <map>
#include <string>

/// The feature switches of the platform: named behaviour versions, each off
/// unless set. They come from the installation's switch file
/// (resources/ApplicationFrame/FeatureSwitches.txt under "KELInstallationRoot"),
/// then from the environment variable "KELFeatureSwitches" ("Name=1;Other=0"),
/// which overrides the file; the host's command line sets that variable.
/// A KELScopedFeatureSwitches changes them for as long as it lives.
class KELFeatureSwitches {
public:
  /// The switches of this process, read at first use, as the innermost live
  /// KELScopedFeatureSwitches changes them. Read it where the switch is used:
  /// the switches it gives may end with their scope.
  static const KELFeatureSwitches &Get();

  /// Reads `fileText` (lines "Name = value", '#' comments) then `overrides`.
  /// A line that does not parse is reported with its number on standard error.
  static KELFeatureSwitches Parse(const std::string &fileText, const std::string &overrides,
                                  const std::string &fileName);

  /// The version number of switch `name` (0 when unset).
  int GetVersion(const std::string &name) const;

  /// Sets switch `name` to `version` (0 turns it off).
  void SetVersion(const std::string &name, int version);

private:
  friend class KELScopedFeatureSwitches;
  /// Makes `switches` those that Get() gives (null: the process's own) and
  /// returns those it gave until now.
  static const KELFeatureSwitches *Replace(const KELFeatureSwitches *switches);

  void ParseLine(const std::string &line, const std::string &origin, int lineNumber);
  std::map<std::string, int> _versions;
};
