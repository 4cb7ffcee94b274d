//===- KELPrefsFrameAnswerPatch.h - What changed between two answers -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

/// The change from one answer's model to the next, so that an answer carries
/// only what changed and the browser applies it to the model it holds. A
/// patch is one JSON object:
///
///   {}                                  nothing changed
///   {"set": value}                      the value replaced whole
///   {"keys": {key: patch}, "drop": [key]}   an object: its keys patched
///                                       (a new key comes as {"set"}), keys dropped
///   {"items": [entry]}                  a list of named objects (components,
///                                       widgets), rebuilt from entries:
///       k            the old item at index k, unchanged
///       [k, n]       the n old items from index k, unchanged
///       {"at": k, "patch": p}   the old item at index k, patched
///       {"set": value}          a new item
///
/// Items of a list are matched by their "name", in order, so that a child
/// added or removed leaves its siblings as they were; any other list that
/// changed is replaced whole. A part of the old model packed as bytes
/// (KELPrefsFrameHiddenParts) is read as the value it stands for: unchanged
/// when the new value packs to the same bytes.
class KELPrefsFrameAnswerPatch {
public:
  /// The patch that turns `before` into `after`; {} when they are equal.
  static nlohmann::json Diff(const nlohmann::json &before, const nlohmann::json &after);
  /// As Diff, for a model written as shown (a hidden component or widget
  /// without its children): a hidden node keeps the children `before` holds,
  /// and so do the "controls" of the snapshot keep the entries of items
  /// inside a hidden component. A page hidden and shown again is so sent
  /// only where it changed; the client draws nothing hidden, so what it draws
  /// from the patched model is what the whole answer draws.
  static nlohmann::json DiffShown(const nlohmann::json &before, const nlohmann::json &after);
  /// Applies `patch` to `model`, moving what it keeps rather than copying; a
  /// packed part the patch changes inside is read back first.
  /// False, with `model` left partly patched, for a patch that does not fit
  /// it (an index out of its list, a key patched that it does not hold, a
  /// malformed entry).
  static bool Apply(nlohmann::json &model, const nlohmann::json &patch);
};
