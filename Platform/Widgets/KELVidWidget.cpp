//===- KELVidWidget.cpp - A widget of the headless toolkit ----------------===//
#include "KELVidWidget.h"

#include <nlohmann/json.hpp>

#include <algorithm>

KEL_IMPLEMENT_CLASS(KELVidWidget, KELBaseUnknown, "VisualizationBase")

KELVidWidget::KELVidWidget(KELString name) : _name(std::move(name)) {}

KELVidWidget::~KELVidWidget() {
  for (auto &child : _children)
    child->_parent = nullptr;
}

void KELVidWidget::SetProperty(const KELString &name, const KELUnicodeString &value) { _properties[name] = value; }

KELUnicodeString KELVidWidget::GetProperty(const KELString &name) const {
  auto found = _properties.find(name);
  return found == _properties.end() ? KELUnicodeString() : found->second;
}

void KELVidWidget::AddChild(KELVidWidget *child) {
  if (!child || child == this)
    return;
  if (child->_parent)
    child->_parent->RemoveChild(child);
  child->_parent = this;
  _children.emplace_back(child);
}

bool KELVidWidget::RemoveChild(KELVidWidget *child) {
  auto found = std::find_if(_children.begin(), _children.end(), [child](const auto &held) { return held.Get() == child; });
  if (found == _children.end())
    return false;
  child->_parent = nullptr;
  _children.erase(found);
  return true;
}

void KELVidWidget::RemoveAllChildren() {
  for (auto &child : _children)
    child->_parent = nullptr;
  _children.clear();
}

KELVidWidget *KELVidWidget::FindDescendant(const KELString &name) const {
  for (const auto &child : _children) {
    if (child->GetName() == name)
      return child.Get();
    if (KELVidWidget *found = child->FindDescendant(name))
      return found;
  }
  return nullptr;
}

void KELVidWidget::WriteSnapshot(nlohmann::json &out) const {
  out["class"] = GetClassName();
  out["name"] = _name.Str();
  nlohmann::json properties = nlohmann::json::object();
  for (const auto &[name, value] : _properties)
    properties[name.Str()] = value.ConvertToUTF8();
  out["properties"] = std::move(properties);
  out["width"] = _dimension.width;
  out["height"] = _dimension.height;
  out["visible"] = _visible;
  out["enabled"] = _enabled;
  nlohmann::json children = nlohmann::json::array();
  for (const auto &child : _children) {
    nlohmann::json entry;
    child->WriteSnapshot(entry);
    children.push_back(std::move(entry));
  }
  out["children"] = std::move(children);
}
