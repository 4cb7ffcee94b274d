//===- KELVidCtlTreeView.cpp - A tree of selectable rows ------------------===//
#include "KELVidCtlTreeView.h"

#include <nlohmann/json.hpp>

// Connects a tree model, an optional filtering proxy and the user's events. SetModel and
// SetCompletionProxy may come in either order, since each hands the model to a proxy that has no
// source yet. User input finds a node by name or path, requires it to be shown, changes the model
// and then reports. The snapshot walks the shown rows from the model's root.
KEL_IMPLEMENT_CLASS(KELVidCtlTreeView, KELVidCtl, "VisualizationBase")

void KELVidCtlTreeView::SetModel(KELVidMdlTree *model) {
  _model = model;
  if (_proxy && !_proxy->GetSourceModel())
    _proxy->SetSourceModel(model);
}

void KELVidCtlTreeView::SetCompletionProxy(KELVidMdlCompletionProxy *proxy) {
  _proxy = proxy;
  if (_proxy && !_proxy->GetSourceModel())
    _proxy->SetSourceModel(_model.Get());
}

const KELVidMdlAdapter *KELVidCtlTreeView::ShownModel() const {
  if (_proxy)
    return _proxy.Get();
  return _model.Get();
}

bool KELVidCtlTreeView::IsNodeShown(const KELVidMdlTreeNode *node) const {
  if (!_model || !node)
    return false;
  const KELVidMdlTreeNode *top = node;
  // A node belongs to this tree only if its topmost ancestor is the model's root; a detached node
  // or one of another tree fails here before the proxy is asked.
  while (top->GetParent())
    top = top->GetParent();
  if (top != _model->GetRoot())
    return false;
  return !_proxy || _proxy->IsRowShown({const_cast<KELVidMdlTreeNode *>(node)});
}

KELVidMdlTreeNode *KELVidCtlTreeView::FindNode(const KELString &nameOrPath) const {
  if (!_model)
    return nullptr;
  // A separator anywhere makes the text a path, so a plain name containing a slash is not looked
  // up as a name.
  if (nameOrPath.Contains("\\") || nameOrPath.Contains("/"))
    return _model->FindNodeByPath(nameOrPath);
  if (_model->GetRoot()->GetName() == nameOrPath)
    return _model->GetRoot();
  return _model->GetChildElement(nameOrPath);
}

HRESULT KELVidCtlTreeView::OnUserInput(const KELString &eventId, const KELUnicodeString &value) {
  bool select = eventId == SelectionChangedEvent, expand = eventId == ExpandEvent;
  if (!select && !expand && eventId != CollapseEvent)
    return S_FALSE;
  KELVidMdlTreeNode *node = FindNode(value.ConvertToChar());
  // Also catches the null that FindNode returns for an unknown name, so the node can be used
  // freely below.
  if (!IsNodeShown(node))
    return E_INVALIDARG;
  if (select) {
    _model->SetSelected(node);
    DispatchCallbacks(SelectionChangedEvent, KELUnicodeString(node->GetName()));
    return S_OK;
  }
  node->SetExpanded(expand);
  DispatchCallbacks(expand ? ExpandedEvent : CollapsedEvent, KELUnicodeString(node->GetPath()));
  return S_OK;
}

void KELVidCtlTreeView::WriteRows(const KELVidMdlIndex &index, nlohmann::json &out) const {
  // Text, row counts and child rows come from the shown model, so rows the proxy hides are left
  // out with everything below them; the selection is asked of the tree's own model.
  const KELVidMdlAdapter *shown = ShownModel();
  out["name"] = index.node->GetName().Str();
  out["text"] = shown->GetDisplayText(index).ConvertToUTF8();
  out["expanded"] = index.node->IsExpanded();
  out["selected"] = _model->IsSelected(index.node);
  nlohmann::json children = nlohmann::json::array();
  for (int row = 0; row < shown->GetRowCount(index); ++row) {
    nlohmann::json child;
    WriteRows(shown->GetIndex(row, index), child);
    children.push_back(std::move(child));
  }
  out["children"] = std::move(children);
}

void KELVidCtlTreeView::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtl::WriteOwnSnapshot(out);
  // An installed proxy whose filter is disabled counts as not filtered.
  out["filtered"] = _proxy && !_proxy->GetFilterDisabledState();
  nlohmann::json root = nlohmann::json::object();
  if (_model)
    WriteRows(_model->GetRootIndex(), root);
  out["tree"] = std::move(root);
}
