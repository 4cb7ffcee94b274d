//===- KELPrefsFrameTreePath.h - Whether a tree path names a node of the window -*- C++ -*-===//
#pragma once

#include <string>

class KELICAfrComponent;

/// A tree path as the host's --path gives it ("MainPreferences\General",
/// "\" or "/" between the names, case ignored): whether the window's trees
/// hold that node, from a tree's root down.
class KELPrefsFrameTreePath {
public:
  static bool IsInTrees(const KELICAfrComponent &window, const std::string &path);
};
