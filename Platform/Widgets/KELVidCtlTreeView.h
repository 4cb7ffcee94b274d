//===- KELVidCtlTreeView.h - A tree of selectable rows ----------*- C++ -*-===//
#pragma once

#include "KELSmartPtr.h"
#include "KELVidCtl.h"
#include "KELVidMdlCompletionProxy.h"
#include "KELVidMdlTree.h"

/// Shows a tree view model. While a completion proxy is installed (the
/// tree's "MdlCompletionProxy") the rows shown are the proxy's; the proxy
/// is given the tree's model as source when it has none. Expansion and
/// selection are kept in the model.
///
/// User input: "SelectionChanged" with a node's name or its path (names from
/// the root joined by "\\" or "/"); "Expand" and "Collapse" with a name or
/// path. Nodes the proxy hides cannot be selected. Reported events:
/// "SelectionChanged" with the selected node's name, "Expanded" and
/// "Collapsed" with the node's path.
class KELVidCtlTreeView : public KELVidCtl {
  KEL_DECLARE_CLASS(KELVidCtlTreeView)
public:
  static constexpr const char *SelectionChangedEvent = "SelectionChanged";
  static constexpr const char *ExpandEvent = "Expand";
  static constexpr const char *CollapseEvent = "Collapse";
  static constexpr const char *ExpandedEvent = "Expanded";
  static constexpr const char *CollapsedEvent = "Collapsed";

  explicit KELVidCtlTreeView(KELString name = KELString()) : KELVidCtl(std::move(name)) {}
  KELVidCtlTreeView(KELVidWidget *parent, KELString name) : KELVidCtl(parent, std::move(name)) {}

  void SetModel(KELVidMdlTree *model);
  KELVidMdlTree *GetModel() const { return _model.Get(); }
  /// Installs `proxy` (null removes it).
  void SetCompletionProxy(KELVidMdlCompletionProxy *proxy);
  KELVidMdlCompletionProxy *GetCompletionProxy() const { return _proxy.Get(); }

  /// Whether `node` is a row the tree shows now (inside the model and passing
  /// the proxy when one is installed).
  bool IsNodeShown(const KELVidMdlTreeNode *node) const;
  /// The node named by a name or a path, or null.
  KELVidMdlTreeNode *FindNode(const KELString &nameOrPath) const;

protected:
  ~KELVidCtlTreeView() override = default;
  HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  const KELVidMdlAdapter *ShownModel() const;
  void WriteRows(const KELVidMdlIndex &index, nlohmann::json &out) const;

  KELSmartPtr<KELVidMdlTree> _model;
  KELSmartPtr<KELVidMdlCompletionProxy> _proxy;
};
