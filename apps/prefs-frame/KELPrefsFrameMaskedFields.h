//===- KELPrefsFrameMaskedFields.h - Values a record must not hold -*- C++ -*-===//
#pragma once

#include "KELCAfrEventSeam.h"

#include <nlohmann/json.hpp>

/// Keeps the values of masked fields (passwords) out of the record file: an
/// event the seam answered was for a masked field is recorded without its
/// value and marked "masked", so that a record can be kept, shared or
/// replayed without giving the password away. A replay cannot play such a
/// change back: it has no value to give.
class KELPrefsFrameMaskedFields {
public:
  /// The event as it may be written to a record, given the seam's answer to it.
  static nlohmann::json Recordable(const nlohmann::json &event, const KELCAfrEventSeam::Answer &answer);
  /// True for a recorded event whose value was left out.
  static bool WasMasked(const nlohmann::json &recorded) { return recorded.value("masked", false); }
};
