//===- KELPrefsFrameMaskedFields.h - Values a record must not hold -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

/// Keeps the values of masked fields (passwords) out of the record file: an
/// event sent to a field that a masked tweaker shows is recorded without its
/// value and marked "masked", so that a record can be kept, shared or
/// replayed without giving the password away. A replay cannot play such a
/// change back: it has no value to give.
class KELPrefsFrameMaskedFields {
public:
  /// True when `event` ({"window", "component", "items"}) names, as its
  /// first item, a field of a form item that a masked tweaker shows.
  static bool IsForMaskedField(const nlohmann::json &event);
  /// The event as it may be written to a record.
  static nlohmann::json Recordable(const nlohmann::json &event);
  /// True for a recorded event whose value was left out.
  static bool WasMasked(const nlohmann::json &recorded) { return recorded.value("masked", false); }
};
