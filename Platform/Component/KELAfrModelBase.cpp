//===- KELAfrModelBase.cpp - A node of a component's model ----------------===//
#include "KELAfrModelBase.h"

#include "KELCAfrViewBinding.h"
#include "KELCAfrViewTemplateRegistry.h"
#include "KELMsgCatalog.h"
#include "KELVidWidget.h"

#include <algorithm>

// Keeps a tree of model nodes and builds the widgets that show it. A parent holds its children by
// smart pointer, and each child's `_parent` is cleared when the link ends. GenericRepCreation
// makes a node's view and binding through the template registry, descends into the children with
// that view as their container, then hangs the view in the container it was given. `_finalizeView`
// marks the end of that descent; from then on Append builds the view of a new child at once.
// GenericRepDeletion takes the views down again but leaves the nodes.
KEL_IMPLEMENT_CLASS(KELAfrModelBase, KELSYPObject, "Component")

KELAfrModelBase::KELAfrModelBase() = default;

KELAfrModelBase::~KELAfrModelBase() {
  // Others may still hold a child, which would otherwise keep a pointer to a destroyed parent.
  for (auto &child : _children)
    child->_parent = nullptr;
  DropView();
}

void KELAfrModelBase::Announce(const char *name) { KELSYPIntrospectionAdapter::Announce(this, name, GetClassName()); }

void KELAfrModelBase::SetName(const KELString &name) { SetAndAnnounce(_name, name, "Name"); }

void KELAfrModelBase::SetResourceFile(const KELString &resourceFile) {
  SetAndAnnounce(_resourceFile, resourceFile, "Resource");
}

void KELAfrModelBase::SetTitle(const KELUnicodeString &title) { SetAndAnnounce(_title, title, "Title"); }

void KELAfrModelBase::LocaliseTitles(const KELString &catalog) {
  // A node's own resource file replaces the inherited catalog for itself and its whole subtree.
  // Called with "App", a node whose file is "Page" looks there, and so do its children unless they
  // name their own.
  const KELString &own = _resourceFile.IsEmpty() ? catalog : _resourceFile;
  // For a node named "Save" the key is "Save.Title". When neither language has it, the present
  // title stays.
  if (TakesTitleFromCatalog() && !own.IsEmpty() && !_name.IsEmpty())
    if (std::optional<KELUnicodeString> title = KELMsgCatalog::FindDisplayText(own, _name + ".Title"))
      SetTitle(*title);
  for (const KELSmartPtr<KELAfrModelBase> &child : _children)
    child->LocaliseTitles(own);
}

void KELAfrModelBase::SetRepresentationType(const KELString &type) {
  SetAndAnnounce(_representationType, type, "RepresentationType");
}

void KELAfrModelBase::SetVisibility(bool visible) { SetAndAnnounce(_visible, visible, "Visibility"); }

void KELAfrModelBase::SetEnableFlag(bool enabled) { SetAndAnnounce(_enabled, enabled, "EnableFlag"); }

HRESULT KELAfrModelBase::Append(KELAfrModelBase *child) {
  if (!child || child == this)
    return E_INVALIDARG;
  for (KELAfrModelBase *ancestor = _parent; ancestor; ancestor = ancestor->_parent)
    if (ancestor == child)
      return E_INVALIDARG; // a node cannot become its own descendant
  // The former parent may hold the last reference, which Remove gives up; `keep` carries the child
  // over to its new place.
  KELSmartPtr<KELAfrModelBase> keep(child);
  // This also covers a child that is already here: it moves to the end and is not listed twice.
  child->Remove();
  _children.push_back(keep);
  child->_parent = this;
  // A child appended before this node has a view is built later, by the descent in
  // GenericRepCreation.
  if (_modelView && _finalizeView)
    child->GenericRepCreation(_modelView.Get());
  return S_OK;
}

HRESULT KELAfrModelBase::RemoveChild(KELAfrModelBase *child) {
  auto found = std::find(_children.begin(), _children.end(), KELSmartPtr<KELAfrModelBase>(child));
  if (!child || found == _children.end())
    return E_FAIL;
  // Erasing may release the last reference, yet the child is still used below.
  KELSmartPtr<KELAfrModelBase> keep = *found;
  _children.erase(found);
  child->_parent = nullptr;
  // Only the link between the widgets is cut. The child keeps its view, so appending it elsewhere
  // moves that view without building a new one.
  if (KELVidWidget *view = child->GetModelView())
    if (KELVidWidget *holder = view->GetParent())
      holder->RemoveChild(view);
  return S_OK;
}

void KELAfrModelBase::Remove() {
  if (_parent)
    _parent->RemoveChild(this);
}

KELAfrModelBase *KELAfrModelBase::GetFirstChild() const {
  return _children.empty() ? nullptr : _children.front().Get();
}

KELAfrModelBase *KELAfrModelBase::GetNextSibling() const {
  if (!_parent)
    return nullptr;
  const auto &siblings = _parent->_children;
  // Comparing `i + 1` with the size leaves out the last child, which has no next sibling, and
  // avoids wrapping below zero on an empty list.
  for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
    if (siblings[i].Get() == this)
      return siblings[i + 1].Get();
  return nullptr;
}

KELAfrModelBase *KELAfrModelBase::GetChildElement(const KELString &name) const {
  for (const auto &child : _children)
    if (child->GetName() == name)
      return child.Get();
  return nullptr;
}

KELBaseUnknown *KELAfrModelBase::GetItem(int position) const {
  // Positions count from 1: with three children, 1 to 3 are valid, while 0 and 4 give nullptr.
  if (position < 1 || position > GetItemCount())
    return nullptr;
  return static_cast<KELSYPObject *>(_children[static_cast<std::size_t>(position - 1)].Get());
}

KELBaseUnknown *KELAfrModelBase::GenericRepCreation(KELBaseUnknown *container) {
  if (!_modelView) {
    _modelView = KELCAfrViewTemplateRegistry::Get().CreateView(*this, _binding);
    if (!_modelView)
      return nullptr;
    // The loop runs over a copy, so a change to `_children` during the building cannot invalidate
    // it, and the copied references keep the children alive meanwhile.
    std::vector<KELSmartPtr<KELAfrModelBase>> children = _children;
    for (auto &child : children)
      child->GenericRepCreation(_modelView.Get());
    _finalizeView = true;
  }
  // A node may be asked to build into its own view (a page passes its model
  // view when it expands); a view is never put inside itself.
  auto *holder = dynamic_cast<KELVidWidget *>(container);
  for (KELVidWidget *above = holder; above; above = above->GetParent())
    if (above == _modelView.Get())
      holder = nullptr;
  // A container that is not a widget leaves the view where it is. A view already in the right
  // holder is not taken out and added again, so repeated calls keep its place.
  if (holder && _modelView->GetParent() != holder) {
    if (KELVidWidget *former = _modelView->GetParent())
      former->RemoveChild(_modelView.Get());
    holder->AddChild(_modelView.Get());
  }
  return static_cast<KELBaseUnknown *>(_modelView.Get());
}

HRESULT KELAfrModelBase::RouteViewEvent(const KELString &eventId, KELSYPEventArgs &args) const {
  return _binding ? _binding->RouteEvent(eventId, args) : S_FALSE;
}

void KELAfrModelBase::GenericRepDeletion() {
  for (auto &child : _children)
    child->GenericRepDeletion();
  DropView();
}

void KELAfrModelBase::DropView() {
  _binding.reset();
  // The view leaves its holder while `_modelView` still refers to it. With the pointer and the
  // flag then reset, the next GenericRepCreation builds a fresh view.
  if (_modelView)
    if (KELVidWidget *holder = _modelView->GetParent())
      holder->RemoveChild(_modelView.Get());
  _modelView.Reset();
  _finalizeView = false;
}

void KELAfrModelBase::WriteOwnSnapshot(nlohmann::json &) const {}
