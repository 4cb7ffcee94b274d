//===- KELPrefsFrameHiddenParts.cpp - Hidden parts of a held model, kept as bytes -===//
#include "KELPrefsFrameHiddenParts.h"

#include "KELPrefsFrameHiddenChains.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {
using nlohmann::json;

using Bytes = std::vector<std::uint8_t>;

// The CBOR bytes of a packed part, or an empty list when they do not read back.
Bytes Inflated(const json &packed) {
  // The subtype holds the length of the CBOR, which uncompress needs beforehand to have a buffer
  // of the right size; any other resulting length counts as unreadable.
  const json::binary_t &deflated = packed.get_binary();
  if (!deflated.has_subtype())
    return {};
  Bytes bytes(static_cast<std::size_t>(deflated.subtype()));
  uLongf length = bytes.size();
  if (uncompress(bytes.data(), &length, deflated.data(), deflated.size()) != Z_OK || length != bytes.size())
    return {};
  return bytes;
}

bool IsShown(const json &node) { return node.value("visible", true); }

json *SnapshotOf(json &model) {
  auto snapshot = model.find("snapshot");
  return snapshot != model.end() && snapshot->is_object() ? &*snapshot : nullptr;
}
} // namespace

// A hidden node's children are packed; below a shown node, its children's.
void KELPrefsFrameHiddenParts::PackTree(json &node, const std::string &place, std::unordered_set<std::string> &hidden) {
  if (!node.is_object())
    return;
  // Children packed earlier are a binary value, not an array, so they stay as they are and their
  // place is not noted again.
  auto children = node.find("children");
  if (children == node.end() || !children->is_array())
    return;
  if (!IsShown(node)) {
    if (!children->empty())
      PackOrWait(*children, place, hidden);
    return;
  }
  // The place grows by names, as in "component/page/group"; siblings of the same name share one
  // place.
  for (json &child : *children)
    PackTree(child, place + "/" + (child.is_object() ? child.value("name", "") : std::string()), hidden);
}

// A part hidden at two Packs running is packed at the second; at the first only its place is
// noted.
void KELPrefsFrameHiddenParts::PackOrWait(json &part, const std::string &place,
                                          std::unordered_set<std::string> &hidden) {
  if (_hidden.count(place))
    part = Packed(part);
  else
    hidden.insert(place);
}

void KELPrefsFrameHiddenParts::Pack(json &model) {
  std::unordered_set<std::string> hidden;
  if (json *snapshot = SnapshotOf(model)) {
    // The tree's name starts each place, which keeps a component and a widget with the same chain
    // apart.
    for (const char *tree : {"component", "view"})
      if (auto found = snapshot->find(tree); found != snapshot->end())
        PackTree(*found, tree, hidden);
    auto controls = snapshot->find("controls");
    auto components = snapshot->find("component");
    if (controls != snapshot->end() && controls->is_object() && components != snapshot->end()) {
      KELPrefsFrameHiddenChains inside(*components);
      for (auto entry = controls->begin(); entry != controls->end(); ++entry)
        if (!entry.value().is_binary() && inside.IsInsideHidden(entry.key()))
          PackOrWait(entry.value(), "controls:" + entry.key(), hidden);
    }
  }
  // Replaced only after the walk, which still compares with the last Pack's places. A part shown
  // in between drops out and has to wait again.
  _hidden = std::move(hidden);
}

json KELPrefsFrameHiddenParts::Packed(const json &value) {
  const Bytes bytes = json::to_cbor(value);
  // The fastest level: the parts are written once and their words repeat.
  Bytes deflated(compressBound(bytes.size()));
  uLongf length = deflated.size();
  if (compress2(deflated.data(), &length, bytes.data(), bytes.size(), Z_BEST_SPEED) != Z_OK)
    return value;
  deflated.resize(length);
  deflated.shrink_to_fit();
  // The length before deflating goes in as the subtype, where Inflated and Holds read it.
  return json::binary(std::move(deflated), bytes.size());
}

bool KELPrefsFrameHiddenParts::Holds(const json &packed, const json &value) {
  if (!packed.is_binary() || !packed.get_binary().has_subtype())
    return false;
  const Bytes bytes = json::to_cbor(value);
  // Comparing lengths first spares inflating a part that cannot match. Equal values give equal
  // bytes because json objects keep their keys sorted.
  return bytes.size() == packed.get_binary().subtype() && Inflated(packed) == bytes;
}

json KELPrefsFrameHiddenParts::Unpacked(const json &packed) {
  if (!packed.is_binary())
    return packed;
  // Strict, so trailing bytes are refused, and without exceptions: bad bytes, or the empty list
  // Inflated returns on failure, give a discarded value, turned into null below.
  json value = json::from_cbor(Inflated(packed), true, false);
  return value.is_discarded() ? json() : value;
}
