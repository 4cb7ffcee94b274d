//===- KELPrefsFrameHiddenChains.h - Items inside hidden components -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

/// Tells which items of a component tree snapshot are inside a hidden
/// component: the "controls" of a model are kept by item chain, and those of
/// items inside a hidden component are what a page keeps but does not draw.
/// The items of one page share their parent, so each parent chain is walked
/// once, however many items ask.
class KELPrefsFrameHiddenChains {
public:
  /// `components` (the snapshot's "component") is held, not copied.
  explicit KELPrefsFrameHiddenChains(const nlohmann::json &components) : _components(components) {}

  /// True when the item at `chain` (names joined by "/") is below a hidden
  /// component; false too when a name of the chain is not in the tree.
  bool IsInsideHidden(std::string_view chain);

private:
  const nlohmann::json &_components;
  std::unordered_map<std::string, bool> _parents;
};
