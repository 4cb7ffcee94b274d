//===- KELPrefsFrameHiddenChains.cpp - Items inside hidden components -----===//
#include "KELPrefsFrameHiddenChains.h"

namespace {
using nlohmann::json;

// The last child of `node` named `name` (a name repeated is the last one).
const json *ChildNamed(const json &node, std::string_view name) {
  auto children = node.find("children");
  if (children == node.end() || !children->is_array())
    return nullptr;
  const json *found = nullptr;
  for (const json &child : *children)
    if (auto own = child.is_object() ? child.find("name") : child.end();
        own != child.end() && own->is_string() && own->get_ref<const std::string &>() == name)
      found = &child;
  return found;
}

// Walks down one name at a time: "page/group" looks at "page", then at "group" in it. The root's
// own visibility is not asked.
bool IsParentHidden(const json &root, std::string_view parent) {
  const json *current = &root;
  for (std::size_t start = 0; start <= parent.size();) {
    std::size_t end = std::min(parent.find('/', start), parent.size());
    current = ChildNamed(*current, parent.substr(start, end - start));
    if (!current)
      return false;
    // Answers before going below the hidden component, whose children may already be packed and
    // then are no array to search.
    if (!current->value("visible", true))
      return true;
    start = end + 1;
  }
  return false;
}
} // namespace

// For "page/group/item" the parent is "page/group"; the item's own visibility plays no part.
// Answers are kept for this object's life, so visibility in the tree must not change meanwhile.
bool KELPrefsFrameHiddenChains::IsInsideHidden(std::string_view chain) {
  const std::size_t last = chain.rfind('/');
  if (last == std::string_view::npos)
    return false;
  const std::string parent(chain.substr(0, last));
  auto known = _parents.find(parent);
  if (known == _parents.end())
    known = _parents.emplace(parent, IsParentHidden(_components, parent)).first;
  return known->second;
}
