//===- KELVidMdlTreeNode.cpp - A node of a tree view model ----------------===//
#include "KELVidMdlTreeNode.h"

#include <algorithm>

// Links nodes into a tree in which a parent owns its children through counted references and a
// child points back with a plain pointer. AdoptChild and RemoveChild change both sides of that
// link together, and the lookups, rows and paths rely on the two agreeing.
KEL_IMPLEMENT_CLASS(KELVidMdlTreeNode, KELBaseUnknown, "VisualizationBase")

KELVidMdlTreeNode::KELVidMdlTreeNode(KELString name, KELUnicodeString displayText)
    : _name(std::move(name)), _displayText(std::move(displayText)) {}

KELVidMdlTreeNode::~KELVidMdlTreeNode() {
  // A child that someone else still references outlives this node, so its back pointer must not be
  // left dangling.
  for (auto &child : _children)
    child->_parent = nullptr;
}

KELUnicodeString KELVidMdlTreeNode::GetDisplayText() const {
  return _displayText.IsEmpty() ? KELUnicodeString(_name) : _displayText;
}

KELVidMdlTreeNode *KELVidMdlTreeNode::AddChild(const KELString &name, const KELUnicodeString &displayText) {
  auto child = KELSmartPtr<KELVidMdlTreeNode>::Adopt(new KELVidMdlTreeNode(name, displayText));
  // A new node cannot be an ancestor, so adoption succeeds; the reference held in _children keeps
  // the returned pointer valid once the local one goes.
  AdoptChild(child.Get());
  return child.Get();
}

bool KELVidMdlTreeNode::AdoptChild(KELVidMdlTreeNode *child) {
  // Starts at this node, so adopting itself is refused as well as adopting an ancestor; either
  // would close a cycle.
  for (const KELVidMdlTreeNode *node = this; node; node = node->_parent)
    if (node == child)
      return false;
  if (!child)
    return false;
  // Leaving the former parent may drop the last reference, so one is held across the move.
  // Adopting a present child again moves it to the end.
  KELSmartPtr<KELVidMdlTreeNode> keep(child);
  if (child->_parent)
    child->_parent->RemoveChild(child);
  child->_parent = this;
  _children.emplace_back(child);
  return true;
}

bool KELVidMdlTreeNode::RemoveChild(KELVidMdlTreeNode *child) {
  auto found =
      std::find_if(_children.begin(), _children.end(), [child](const auto &held) { return held.Get() == child; });
  if (found == _children.end())
    return false;
  // Must come before the erase, which may delete the child.
  child->_parent = nullptr;
  _children.erase(found);
  return true;
}

KELVidMdlTreeNode *KELVidMdlTreeNode::GetChild(int row) const {
  if (row < 0 || row >= GetChildCount())
    return nullptr;
  return _children[static_cast<std::size_t>(row)].Get();
}

int KELVidMdlTreeNode::GetRow() const {
  if (!_parent)
    return -1;
  const auto &siblings = _parent->_children;
  // A linear search, so the cost of GetRow and GetNextSibling grows with the number of siblings.
  auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto &held) { return held.Get() == this; });
  return static_cast<int>(found - siblings.begin());
}

KELVidMdlTreeNode *KELVidMdlTreeNode::GetNextSibling() const {
  return _parent ? _parent->GetChild(GetRow() + 1) : nullptr;
}

KELVidMdlTreeNode *KELVidMdlTreeNode::FindChild(const KELString &name) const {
  for (const auto &child : _children)
    if (child->_name == name)
      return child.Get();
  return nullptr;
}

KELVidMdlTreeNode *KELVidMdlTreeNode::FindDescendant(const KELString &name) const {
  for (const auto &child : _children) {
    // A child is tested before its own subtree, and that subtree before the next sibling.
    if (child->_name == name)
      return child.Get();
    if (KELVidMdlTreeNode *found = child->FindDescendant(name))
      return found;
  }
  return nullptr;
}

KELString KELVidMdlTreeNode::GetPath(const KELString &separator) const {
  KELString path = _name;
  for (const KELVidMdlTreeNode *node = _parent; node; node = node->_parent)
    path = node->_name + separator + path;
  return path;
}
