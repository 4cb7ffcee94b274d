//===- KELPrefsFrameTreePath.cpp - Whether a tree path names a node of the window ===//
#include "KELPrefsFrameTreePath.h"

#include "KELICAfrComponent.h"

#include <sstream>
#include <vector>

namespace {
// Goes by the exact class name the component reports, so a tree node of a class with another name
// counts as an ordinary component.
bool IsTree(const KELICAfrComponent &component) { return component.GetComponentClass() == "KELCAfrTree"; }

bool SameName(const KELString &name, const std::string &wanted) { return name.IsEqualIgnoringCase(wanted); }

// Empty names are dropped, so "\MainPreferences\\General/" gives MainPreferences and General, and
// a path of separators alone gives no names.
std::vector<std::string> NamesOf(const std::string &path) {
  std::string slashed = path;
  for (char &c : slashed)
    if (c == '\\')
      c = '/';
  std::vector<std::string> names;
  std::istringstream in(slashed);
  for (std::string name; std::getline(in, name, '/');)
    if (!name.empty())
      names.push_back(name);
  return names;
}

// `node` has already matched the name before `at`. Siblings of the same name are each tried, so a
// first match that lacks the rest of the path does not end the search.
bool HoldsBelow(const KELICAfrComponent &node, const std::vector<std::string> &names, std::size_t at) {
  if (at == names.size())
    return true;
  for (const KELSmartPtr<KELICAfrComponent> &child : node.GetChildren())
    if (IsTree(*child) && SameName(child->GetComponentName(), names[at]) && HoldsBelow(*child, names, at + 1))
      return true;
  return false;
}

// A tree's root is the first tree node on its branch of the window.
bool FindRoot(const KELICAfrComponent &component, const std::vector<std::string> &names) {
  for (const KELSmartPtr<KELICAfrComponent> &child : component.GetChildren()) {
    // A root that does not match is not searched further down, so a path that starts at an inner
    // node is not found.
    if (IsTree(*child)) {
      if (SameName(child->GetComponentName(), names.front()) && HoldsBelow(*child, names, 1))
        return true;
    } else if (FindRoot(*child, names)) {
      return true;
    }
  }
  return false;
}
} // namespace

bool KELPrefsFrameTreePath::IsInTrees(const KELICAfrComponent &window, const std::string &path) {
  std::vector<std::string> names = NamesOf(path);
  // The empty check must come first: FindRoot reads names.front().
  return !names.empty() && FindRoot(window, names);
}
