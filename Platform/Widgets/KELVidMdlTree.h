//===- KELVidMdlTree.h - A tree view model ----------------------*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELVidMdlAdapter.h"
#include "KELVidMdlTreeNode.h"

/// A tree view model holding its nodes: a root node, below it the nodes in
/// order, each with its display text, element and expanded state, and the
/// selection (nodes in the order they were selected).
class KELVidMdlTree : public KELVidMdlAdapter {
  KEL_DECLARE_CLASS(KELVidMdlTree)
public:
  /// A model whose root node is named `rootName`.
  explicit KELVidMdlTree(KELString rootName = KELString());

  KELVidMdlTreeNode *GetRoot() const { return _root.Get(); }

  /// The first node below the root named `name` (depth first), or null.
  KELVidMdlTreeNode *GetChildElement(const KELString &name) const;
  /// The node at `path`: names from the root (included) joined by "\\" or
  /// "/", compared ignoring case; null when a name is not found.
  KELVidMdlTreeNode *FindNodeByPath(const KELString &path) const;

  /// Expands `node` and all its ancestors, so that it can be seen.
  void ExpandTo(KELVidMdlTreeNode *node);

  /// Makes `node` the only selected node (null clears the selection).
  void SetSelected(KELVidMdlTreeNode *node);
  /// Adds `node` to the selection or takes it out.
  void SetNodeSelected(KELVidMdlTreeNode *node, bool selected);
  bool IsSelected(const KELVidMdlTreeNode *node) const;
  void ClearSelection();
  /// The selected nodes, in the order they were selected.
  std::vector<KELVidMdlTreeNode *> GetSelectedNodes() const;

  KELVidMdlIndex GetRootIndex() const override { return {_root.Get()}; }
  int GetRowCount(const KELVidMdlIndex &parent) const override;
  KELVidMdlIndex GetIndex(int row, const KELVidMdlIndex &parent) const override;

protected:
  ~KELVidMdlTree() override = default;

private:
  bool Contains(const KELVidMdlTreeNode *node) const;

  KELSmartPtr<KELVidMdlTreeNode> _root;
  std::vector<KELSmartPtr<KELVidMdlTreeNode>> _selection;
};
