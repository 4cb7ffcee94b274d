//===- KELPrefsFrameHiddenParts.h - Hidden parts of a held model, kept as bytes -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_set>

/// Keeps the hidden parts of the model the client holds in a compact form.
/// The host holds the client's model to patch it, and the client keeps what
/// it was sent of every page it showed; most of that is hidden at any moment.
/// Packed, the children of a hidden component or widget, and the "controls"
/// entries of items inside a hidden component, are binary values in place of
/// what they stand for: their CBOR bytes deflated, the subtype telling the
/// length of the CBOR. A patch reads a packed part as the value it stands
/// for (KELPrefsFrameAnswerPatch), so a part shown again unchanged stays
/// packed.
///
/// A part is packed once it was found hidden at the Pack before too: a part
/// hidden for one answer only (a search's result pages, gone at the next
/// search) is not worth its packing.
class KELPrefsFrameHiddenParts {
public:
  /// Packs the hidden parts of `model` ({"snapshot": {"component", "view",
  /// "controls"}, ...}) not packed yet that were hidden at the last Pack.
  void Pack(nlohmann::json &model);
  /// `value` packed.
  static nlohmann::json Packed(const nlohmann::json &value);
  /// True when the packed part `packed` stands for `value`.
  static bool Holds(const nlohmann::json &packed, const nlohmann::json &value);
  /// The value a packed part stands for (any other value as it is); null for
  /// bytes that do not read back (never those packed here), which a patch
  /// replaces whole.
  static nlohmann::json Unpacked(const nlohmann::json &packed);

private:
  void PackTree(nlohmann::json &node, const std::string &place, std::unordered_set<std::string> &hidden);
  void PackOrWait(nlohmann::json &part, const std::string &place, std::unordered_set<std::string> &hidden);

  /// The places of the parts found hidden and not packed at the last Pack:
  /// component and widget chains, "controls:" and an item's chain.
  std::unordered_set<std::string> _hidden;
};
