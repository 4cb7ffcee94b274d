//===- KELKnwRepositoryUnitSettings.h - Units kept in the settings store -*- C++ -*-===//
#pragma once

#include "KELIKnwUnitSettings.h"

/// The user's units as the settings store keeps them: repository
/// "KnwUnitsDictionary", one text setting per magnitude and range named
/// "<MAGNITUDE>.Range<k>" (such as "LENGTH.Range1") holding a unit name. A
/// written choice is saved at once: a unit chosen by the user lasts beyond
/// the session.
class KELKnwRepositoryUnitSettings : public KELIKnwUnitSettings {
public:
  static constexpr const char *RepositoryName = "KnwUnitsDictionary";

  bool ReadUnitName(const KELString &magnitude, int range, KELString &unitName) const override;
  void WriteUnitName(const KELString &magnitude, int range, const KELString &unitName) override;

  /// The setting name of `magnitude` and `range`.
  static KELString SettingName(const KELString &magnitude, int range);
};
