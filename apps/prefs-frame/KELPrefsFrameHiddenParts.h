//===- KELPrefsFrameHiddenParts.h - Hidden parts of a held model, kept as bytes -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

/// Keeps the hidden parts of the model the client holds in a compact form.
/// The host holds the client's model to patch it, and the client keeps what
/// it was sent of every page it showed; most of that is hidden at any moment.
/// Packed, the children of a hidden component or widget, and the "controls"
/// entries of items inside a hidden component, are binary values (CBOR) in
/// place of what they stand for. A patch reads a packed part as that value
/// (KELPrefsFrameAnswerPatch), so a part shown again unchanged stays packed.
class KELPrefsFrameHiddenParts {
public:
  /// Packs every hidden part of `model` ({"snapshot": {"component", "view",
  /// "controls"}, ...}) not packed yet.
  static void Pack(nlohmann::json &model);
  /// The bytes `value` packs to.
  static std::vector<std::uint8_t> Bytes(const nlohmann::json &value) { return nlohmann::json::to_cbor(value); }
  /// The value a packed part stands for; null for bytes that do not read
  /// back (never those packed here), which a patch replaces whole.
  static nlohmann::json Unpacked(const nlohmann::json &packed);
};
