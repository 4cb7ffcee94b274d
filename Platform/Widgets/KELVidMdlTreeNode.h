//===- KELVidMdlTreeNode.h - A node of a tree view model --------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <vector>

/// A node of a tree view model: a name (the item id the tree reports), the
/// text shown for it (its name while none is set), the element it stands
/// for, an expanded state and its children in order. A node holds a
/// reference to each child and to its element.
class KELVidMdlTreeNode : public KELBaseUnknown {
  KEL_DECLARE_CLASS(KELVidMdlTreeNode)
public:
  explicit KELVidMdlTreeNode(KELString name = KELString(), KELUnicodeString displayText = KELUnicodeString());

  const KELString &GetName() const { return _name; }
  void SetName(const KELString &name) { _name = name; }
  /// The text shown; the name when no display text is set.
  KELUnicodeString GetDisplayText() const;
  void SetDisplayText(const KELUnicodeString &text) { _displayText = text; }

  KELBaseUnknown *GetElement() const { return _element.Get(); }
  void SetElement(KELBaseUnknown *element) { _element = element; }

  bool IsExpanded() const { return _expanded; }
  void SetExpanded(bool expanded) { _expanded = expanded; }

  /// Appends a new child and returns it (the node holds it).
  KELVidMdlTreeNode *AddChild(const KELString &name, const KELUnicodeString &displayText = KELUnicodeString());
  /// Appends `child`, taking it from its former parent; null or an ancestor is refused.
  bool AdoptChild(KELVidMdlTreeNode *child);
  bool RemoveChild(KELVidMdlTreeNode *child);

  KELVidMdlTreeNode *GetParent() const { return _parent; }
  int GetChildCount() const { return static_cast<int>(_children.size()); }
  /// The child at `row` (from 0), or null.
  KELVidMdlTreeNode *GetChild(int row) const;
  KELVidMdlTreeNode *GetFirstChild() const { return GetChild(0); }
  KELVidMdlTreeNode *GetNextSibling() const;
  /// The node's row among its parent's children (from 0), -1 for a root.
  int GetRow() const;

  /// The direct child named `name`, or null.
  KELVidMdlTreeNode *FindChild(const KELString &name) const;
  /// The first node named `name` below this one, depth first, or null.
  KELVidMdlTreeNode *FindDescendant(const KELString &name) const;
  /// The names from the root down to this node joined by `separator`.
  KELString GetPath(const KELString &separator = "\\") const;

protected:
  ~KELVidMdlTreeNode() override;

private:
  KELString _name;
  KELUnicodeString _displayText;
  KELSmartPtr<KELBaseUnknown> _element;
  bool _expanded = false;
  KELVidMdlTreeNode *_parent = nullptr;
  std::vector<KELSmartPtr<KELVidMdlTreeNode>> _children;
};
