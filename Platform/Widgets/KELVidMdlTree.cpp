//===- KELVidMdlTree.cpp - A tree view model ------------------------------===//
#include "KELVidMdlTree.h"

#include <algorithm>

// Keeps a tree of nodes under one root beside a separate selection list, and answers row and index
// queries from the nodes. Lookups follow child links, while expanding and membership checks climb
// parent links. The selection holds its own references, so a selected node taken out of the tree
// stays alive until it leaves the selection.
KEL_IMPLEMENT_CLASS(KELVidMdlTree, KELVidMdlAdapter, "VisualizationBase")

KELVidMdlTree::KELVidMdlTree(KELString rootName)
    : _root(KELSmartPtr<KELVidMdlTreeNode>::Adopt(new KELVidMdlTreeNode(std::move(rootName)))) {}

KELVidMdlTreeNode *KELVidMdlTree::GetChildElement(const KELString &name) const { return _root->FindDescendant(name); }

KELVidMdlTreeNode *KELVidMdlTree::FindNodeByPath(const KELString &path) const {
  KELString normalized = path;
  // Both separators become one before the split: "Root/A\B" gives the names Root, A and B.
  normalized.ReplaceAll("/", "\\");
  KELListValKELString names = normalized.Split('\\');
  // The list counts from 1, so names[1] must be the root's name; a path of that one name skips the
  // loop and yields the root.
  if (names.IsEmpty() || !_root->GetName().IsEqualIgnoringCase(names[1]))
    return nullptr;
  KELVidMdlTreeNode *node = _root.Get();
  for (int at = 2; at <= names.Size() && node; ++at) {
    KELVidMdlTreeNode *next = nullptr;
    // The first matching child is final: if two siblings are named A and only the second holds B,
    // Root\A\B gives null.
    for (int row = 0; row < node->GetChildCount() && !next; ++row)
      if (node->GetChild(row)->GetName().IsEqualIgnoringCase(names[at]))
        next = node->GetChild(row);
    node = next;
  }
  return node;
}

void KELVidMdlTree::ExpandTo(KELVidMdlTreeNode *node) {
  if (!Contains(node))
    return;
  for (; node; node = node->GetParent())
    node->SetExpanded(true);
}

bool KELVidMdlTree::Contains(const KELVidMdlTreeNode *node) const {
  // Climbs to the topmost ancestor, which is this model's root only for nodes still attached here;
  // null gives false.
  while (node && node->GetParent())
    node = node->GetParent();
  return node && node == _root.Get();
}

void KELVidMdlTree::SetSelected(KELVidMdlTreeNode *node) {
  _selection.clear();
  if (Contains(node))
    _selection.emplace_back(node);
}

void KELVidMdlTree::SetNodeSelected(KELVidMdlTreeNode *node, bool selected) {
  bool already = IsSelected(node);
  if (selected && !already && Contains(node))
    _selection.emplace_back(node);
  else if (!selected && already)
    std::erase_if(_selection, [node](const auto &held) { return held.Get() == node; });
}

bool KELVidMdlTree::IsSelected(const KELVidMdlTreeNode *node) const {
  return std::any_of(_selection.begin(), _selection.end(), [node](const auto &held) { return held.Get() == node; });
}

void KELVidMdlTree::ClearSelection() { _selection.clear(); }

std::vector<KELVidMdlTreeNode *> KELVidMdlTree::GetSelectedNodes() const {
  std::vector<KELVidMdlTreeNode *> nodes;
  // Held nodes may have been removed from the tree since they were selected, so they are filtered
  // out here.
  for (const auto &held : _selection)
    if (Contains(held.Get()))
      nodes.push_back(held.Get());
  return nodes;
}

int KELVidMdlTree::GetRowCount(const KELVidMdlIndex &parent) const {
  return parent.IsValid() ? parent.node->GetChildCount() : 0;
}

KELVidMdlIndex KELVidMdlTree::GetIndex(int row, const KELVidMdlIndex &parent) const {
  return parent.IsValid() ? KELVidMdlIndex{parent.node->GetChild(row)} : KELVidMdlIndex{};
}
