//===- KELIKnwUnitSettings.h - Where the user's units are kept --*- C++ -*-===//
#pragma once

#include "KELString.h"

/// The user's choice of unit per magnitude and unit range, as the host keeps
/// it (its settings store). Without one the dictionary uses its built-in
/// choices and keeps changes for the process only.
class KELIKnwUnitSettings {
public:
  virtual ~KELIKnwUnitSettings() = default;

  /// The unit name stored for `magnitude` and `range` (1 to 6); false when
  /// nothing is stored.
  virtual bool ReadUnitName(const KELString &magnitude, int range, KELString &unitName) const = 0;
  /// Stores the unit name for `magnitude` and `range`.
  virtual void WriteUnitName(const KELString &magnitude, int range, const KELString &unitName) = 0;
};
