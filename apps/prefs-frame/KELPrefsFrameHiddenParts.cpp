//===- KELPrefsFrameHiddenParts.cpp - Hidden parts of a held model, kept as bytes -===//
#include "KELPrefsFrameHiddenParts.h"

#include <string>

namespace {
using nlohmann::json;

json Packed(const json &part) { return json::binary(KELPrefsFrameHiddenParts::Bytes(part)); }

bool IsShown(const json &node) { return node.value("visible", true); }

// A hidden node's children are packed; below a shown node, its children's.
void PackTree(json &node) {
  if (!node.is_object())
    return;
  auto children = node.find("children");
  if (children == node.end() || !children->is_array())
    return;
  if (!IsShown(node)) {
    if (!children->empty())
      *children = Packed(*children);
    return;
  }
  for (json &child : *children)
    PackTree(child);
}

const json *ChildNamed(const json &node, const std::string &name) {
  auto children = node.find("children");
  if (children == node.end() || !children->is_array())
    return nullptr;
  for (const json &child : *children)
    if (child.is_object() && child.value("name", "") == name)
      return &child;
  return nullptr;
}

// True when the item at `chain` (names joined by "/") is inside a hidden
// component of the tree below `root`, as the patch reads it.
bool IsInsideHidden(const json &root, const std::string &chain) {
  const json *current = &root;
  for (std::size_t start = 0, end; (end = chain.find('/', start)) != std::string::npos; start = end + 1) {
    current = ChildNamed(*current, chain.substr(start, end - start));
    if (!current)
      return false;
    if (!IsShown(*current))
      return true;
  }
  return false;
}

json *SnapshotOf(json &model) {
  auto snapshot = model.find("snapshot");
  return snapshot != model.end() && snapshot->is_object() ? &*snapshot : nullptr;
}
} // namespace

void KELPrefsFrameHiddenParts::Pack(json &model) {
  json *snapshot = SnapshotOf(model);
  if (!snapshot)
    return;
  for (const char *tree : {"component", "view"})
    if (auto found = snapshot->find(tree); found != snapshot->end())
      PackTree(*found);
  auto controls = snapshot->find("controls");
  auto components = snapshot->find("component");
  if (controls == snapshot->end() || !controls->is_object() || components == snapshot->end())
    return;
  for (auto entry = controls->begin(); entry != controls->end(); ++entry)
    if (!entry.value().is_binary() && IsInsideHidden(*components, entry.key()))
      entry.value() = Packed(entry.value());
}

json KELPrefsFrameHiddenParts::Unpacked(const json &packed) {
  if (!packed.is_binary())
    return packed;
  json value = json::from_cbor(packed.get_binary(), true, false);
  return value.is_discarded() ? json() : value;
}
