//===- KELCAfrTree.cpp - A tree node component ----------------------------===//
#include "KELCAfrTree.h"

#include "KELCAfrComponentControllerArg.h"

#include <nlohmann/json.hpp>

// Implements a tree node component whose rows a completion proxy can filter. SetProperty installs
// or removes the proxy, and a reset of the proxy redraws the current view. Refreshing and
// snapshotting compute the set of hidden nodes once and keep it in _hiddenRows while they run.
// Meanwhile the nodes below call IsFilteredOut, which climbs to the trees above and reads that set
// through ShowsRow. The selection is held separately, as models that were below this tree when it
// was set.
KEL_IMPLEMENT_CLASS(KELCAfrTree, KELCAfrComponent, "Component")

namespace {
// Tests a child before the nodes under it, so with duplicate names the first match in depth-first
// order wins. A match without a model does not end the search.
KELAfrModelBase *FindModelBelow(const KELICAfrComponent &component, const KELString &name) {
  for (const auto &child : component.GetChildren()) {
    if (child->GetComponentName() == name && child->GetModel())
      return child->GetModel();
    if (KELAfrModelBase *found = FindModelBelow(*child, name))
      return found;
  }
  return nullptr;
}

bool HasModelBelow(const KELICAfrComponent &component, const KELBaseUnknown *model) {
  // The cast through KELSYPObject yields the same base pointer that PrepareEvent stores, so the
  // addresses can be compared. A null `model` would match any child that has no model, which is
  // why SetSelection drops null entries first.
  for (const auto &child : component.GetChildren())
    if (static_cast<const KELBaseUnknown *>(static_cast<KELSYPObject *>(child->GetModel())) == model ||
        HasModelBelow(*child, model))
      return true;
  return false;
}
} // namespace

KELCAfrTree::KELCAfrTree(KELString componentClass) : KELCAfrComponent(std::move(componentClass)) {
  SetOwnProperty(CompletionProxyProperty, KELSYPValue());
  SetOwnProperty("SelectableFlag", KELSYPValue::Int(1));
}

// The reset observer captures this tree, so it must leave the proxy before the tree goes.
KELCAfrTree::~KELCAfrTree() { ForgetProxy(); }

HRESULT KELCAfrTree::SetProperty(const KELString &name, const KELSYPValue &value) {
  if (name != CompletionProxyProperty)
    return KELCAfrComponent::SetProperty(name, value);
  if (value.IsEmpty() || (value.IsObject() && !value.GetObject())) {
    ForgetProxy();
    SetOwnProperty(name, KELSYPValue());
  } else {
    // An object of another type ends as a null proxy and is refused. On refusal the method returns
    // before SetOwnProperty, so the old property value and the old proxy both stay in force.
    auto *proxy = value.IsObject() ? dynamic_cast<KELVidMdlCompletionProxy *>(value.GetObject()) : nullptr;
    HRESULT status = proxy ? InstallProxy(proxy) : E_INVALIDARG;
    if (FAILED(status))
      return status;
    SetOwnProperty(name, value);
  }
  if (CurrentView())
    RefreshView();
  return S_OK;
}

HRESULT KELCAfrTree::InstallProxy(KELVidMdlCompletionProxy *proxy) {
  // A proxy that filtered the rows of another tree component filters this
  // one's from now on: the trees of a window are made again when rebuilt.
  KELVidMdlAdapter *source = proxy->GetSourceModel();
  // This check comes before ForgetProxy so that a refused proxy leaves the current one installed.
  // A proxy with no source, with these rows or with another tree's rows is accepted.
  if (source && source != _rows.Get() && !dynamic_cast<KELCAfrTreeRows *>(source))
    return E_INVALIDARG;
  ForgetProxy();
  if (!_rows)
    _rows = KELSmartPtr<KELCAfrTreeRows>::Adopt(new KELCAfrTreeRows());
  // The rows are filled before the proxy receives them as its source, so it never starts on stale
  // ones.
  _rows->Follow(*this);
  proxy->SetSourceModel(_rows.Get());
  _proxy = proxy;
  // A proxy announces a new filter through its reset: the rows are drawn again.
  _proxyObserver = proxy->AddResetObserver([this] {
    if (CurrentView())
      RefreshView();
  });
  return S_OK;
}

void KELCAfrTree::ForgetProxy() {
  // The observer id belongs to this proxy alone, so it is used before the pointer is reset. _rows
  // is kept and serves the next proxy.
  if (_proxy)
    _proxy->RemoveResetObserver(_proxyObserver);
  _proxy.Reset();
  _proxyObserver = 0;
}

KELVidMdlCompletionProxy *KELCAfrTree::FilteringProxy() const {
  // Another tree may have taken the proxy over by giving it its own rows as source. This tree
  // still holds the pointer then, but the source comparison fails and it stops filtering.
  if (!_proxy || !_rows || _proxy->GetSourceModel() != _rows.Get() || _proxy->GetFilterDisabledState())
    return nullptr;
  return _proxy.Get();
}

bool KELCAfrTree::ShowsRow(const KELICAfrComponent &node) const {
  // During a refresh or snapshot the answer comes from the set already decided. Outside one, the
  // rows are brought up to date and the proxy is asked directly.
  if (_hiddenRows)
    return !_hiddenRows->count(&node);
  KELVidMdlCompletionProxy *proxy = FilteringProxy();
  if (!proxy)
    return true;
  _rows->Follow(*this);
  KELVidMdlIndex row = _rows->RowOf(node);
  // A node without a row cannot be judged by the proxy and counts as shown.
  return !row.IsValid() || proxy->IsRowShown(row);
}

KELCAfrTree::Nodes KELCAfrTree::HiddenRows() const {
  Nodes hidden;
  if (KELVidMdlCompletionProxy *proxy = FilteringProxy()) {
    _rows->Follow(*this);
    for (const auto &child : GetChildren())
      CollectHidden(*child, *proxy, false, hidden);
  }
  return hidden;
}

void KELCAfrTree::CollectHidden(const KELICAfrComponent &node, const KELVidMdlCompletionProxy &proxy, bool parentHidden,
                                Nodes &hidden) const {
  // Only tree nodes have rows, so any other component is passed over together with everything
  // under it.
  if (!dynamic_cast<const KELCAfrTree *>(&node))
    return;
  // Below a hidden row every row is hidden: the proxy is not asked.
  KELVidMdlIndex row = _rows->RowOf(node);
  // The verdict is handed down: if A is hidden, its child B is called with parentHidden true and
  // goes into the set even if the proxy would show B's row.
  const bool isHidden = parentHidden || (row.IsValid() && !proxy.IsRowShown(row));
  if (isHidden)
    hidden.insert(&node);
  for (const auto &child : node.GetChildren())
    CollectHidden(*child, proxy, isHidden, hidden);
}

template <typename Work> void KELCAfrTree::WithHiddenRowsDecided(Work &&work) const {
  // A nested call finds _hiddenRows set and reuses the outer decision, which also keeps it from
  // clearing the pointer too early.
  if (_hiddenRows || !FilteringProxy()) {
    work();
    return;
  }
  const Nodes hidden = HiddenRows();
  // _hiddenRows points at a local set, so it must not outlive this call. The destructor clears it
  // even when `work` throws, and because `decided` is declared after `hidden` it runs before the
  // set is destroyed.
  struct Decided {
    const Nodes *&held;
    ~Decided() { held = nullptr; }
  } decided{_hiddenRows};
  _hiddenRows = &hidden;
  work();
}

void KELCAfrTree::RefreshView() {
  WithHiddenRowsDecided([this] { KELCAfrComponent::RefreshView(); });
}

void KELCAfrTree::WriteSnapshot(nlohmann::json &out) const {
  WithHiddenRowsDecided([this, &out] { KELCAfrComponent::WriteSnapshot(out); });
}

bool KELCAfrTree::IsFilteredOut() const {
  // Each tree above may have its own proxy, and one that hides this node is enough. The climb ends
  // at the first parent that is not a KELCAfrTree.
  for (auto *above = dynamic_cast<const KELCAfrTree *>(GetParentComponent()); above;
       above = dynamic_cast<const KELCAfrTree *>(above->GetParentComponent()))
    if (!above->ShowsRow(*this))
      return true;
  return false;
}

void KELCAfrTree::DecorateView(KELVidWidget &view) {
  // Filtering only ever turns the widget off here. It never turns on a widget that the node's own
  // visibility has hidden.
  if (IsFilteredOut())
    view.SetVisible(false);
}

HRESULT KELCAfrTree::SetElementVisibility(const KELString &name, bool visible) {
  KELSmartPtr<KELICAfrComponent> element = FindChild(name);
  if (!element)
    return E_FAIL;
  // An element that is itself a list goes through SetListVisibility, which for a tree node changes
  // the model's flag along with the component's. Any other element changes only its own.
  if (auto list = KELQueryInterface<KELICAfrList>(element.Get()))
    return list->SetListVisibility(visible);
  element->SetVisibility(visible);
  return S_OK;
}

HRESULT KELCAfrTree::SetListVisibility(bool visible) {
  // Component and model are set together because GetVisibleElements needs both flags on to name an
  // element.
  SetVisibility(visible);
  if (KELAfrModelBase *model = GetModel())
    model->SetVisibility(visible);
  return S_OK;
}

KELListValKELString KELCAfrTree::GetVisibleElements() const {
  KELListValKELString names;
  for (const auto &child : GetChildren())
    if (child->GetVisibility() && (!child->GetModel() || child->GetModel()->GetVisibility()))
      names.Append(child->GetComponentName());
  return names;
}

KELAfrModelBase *KELCAfrTree::FindNodeModel(const KELString &name) const { return FindModelBelow(*this, name); }

bool KELCAfrTree::IsModelBelow(const KELBaseUnknown *model) const { return HasModelBelow(*this, model); }

HRESULT KELCAfrTree::SetSelection(const std::vector<KELSmartPtr<KELBaseUnknown>> &models) {
  _selection.clear();
  // Null models and models not below this tree are dropped without an error. The order of the rest
  // is kept, and so are duplicates.
  for (const auto &model : models)
    if (model && IsModelBelow(model.Get()))
      _selection.push_back(model);
  return S_OK;
}

HRESULT KELCAfrTree::PrepareEvent(KELCAfrComponentControllerArg &arg) {
  if (arg.GetEventID() != "SelectionChanged")
    return S_OK;
  std::vector<KELSmartPtr<KELBaseUnknown>> selected;
  // The event carries component names, which are turned into models here. An id with no model
  // below is skipped, so the selection can be shorter than the id list.
  for (const KELString &id : arg.GetItemsId())
    if (KELAfrModelBase *model = FindNodeModel(id))
      selected.emplace_back(static_cast<KELSYPObject *>(model));
  SetSelection(selected);
  // The argument gets the selection as SetSelection stored it, not the local list.
  arg.SetSelectedElements(_selection);
  return S_OK;
}

void KELCAfrTree::WriteOwnSnapshot(nlohmann::json &out) const {
  // A row the proxy above hides is written as a hidden node is.
  if (IsFilteredOut())
    out["visible"] = false;
  nlohmann::json &selection = out["selection"];
  // Assigning an array first makes an empty selection appear as [] instead of null.
  selection = nlohmann::json::array();
  for (const auto &model : _selection)
    if (auto *node = dynamic_cast<KELAfrModelBase *>(model.Get()))
      selection.push_back(node->GetName().Str());
}
