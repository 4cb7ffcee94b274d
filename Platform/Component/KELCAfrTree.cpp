//===- KELCAfrTree.cpp - A tree node component ----------------------------===//
#include "KELCAfrTree.h"

#include "KELCAfrComponentControllerArg.h"

#include <nlohmann/json.hpp>

KEL_IMPLEMENT_CLASS(KELCAfrTree, KELCAfrComponent, "Component")

namespace {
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
  for (const auto &child : component.GetChildren())
    if (static_cast<const KELBaseUnknown *>(static_cast<KELSYPObject *>(child->GetModel())) == model ||
        HasModelBelow(*child, model))
      return true;
  return false;
}
} // namespace

KELCAfrTree::KELCAfrTree(KELString componentClass) : KELCAfrComponent(std::move(componentClass)) {
  SetOwnProperty("MdlCompletionProxy", KELSYPValue());
  SetOwnProperty("SelectableFlag", KELSYPValue::Int(1));
}

HRESULT KELCAfrTree::SetElementVisibility(const KELString &name, bool visible) {
  KELSmartPtr<KELICAfrComponent> element = FindChild(name);
  if (!element)
    return E_FAIL;
  if (auto list = KELQueryInterface<KELICAfrList>(element.Get()))
    return list->SetListVisibility(visible);
  element->SetVisibility(visible);
  return S_OK;
}

HRESULT KELCAfrTree::SetListVisibility(bool visible) {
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
  for (const auto &model : models)
    if (model && IsModelBelow(model.Get()))
      _selection.push_back(model);
  return S_OK;
}

HRESULT KELCAfrTree::PrepareEvent(KELCAfrComponentControllerArg &arg) {
  if (arg.GetEventID() != "SelectionChanged")
    return S_OK;
  std::vector<KELSmartPtr<KELBaseUnknown>> selected;
  for (const KELString &id : arg.GetItemsId())
    if (KELAfrModelBase *model = FindNodeModel(id))
      selected.emplace_back(static_cast<KELSYPObject *>(model));
  SetSelection(selected);
  arg.SetSelectedElements(_selection);
  return S_OK;
}

void KELCAfrTree::WriteOwnSnapshot(nlohmann::json &out) const {
  nlohmann::json &selection = out["selection"];
  selection = nlohmann::json::array();
  for (const auto &model : _selection)
    if (auto *node = dynamic_cast<KELAfrModelBase *>(model.Get()))
      selection.push_back(node->GetName().Str());
}
