//===- KELCAfrEventSeam.cpp - JSON snapshot and event entry of a window ---===//
#include "KELCAfrEventSeam.h"

#include "KELAfrModelBase.h"
#include "KELCAfrComponentServices.h"
#include "KELVidWidget.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace {
HRESULT Refuse(KELString *error, HRESULT status, const KELString &message) {
  if (error)
    *error = message;
  return status;
}

bool ReadValue(const nlohmann::json &value, KELSYPValue &out) {
  if (value.is_null())
    out = KELSYPValue();
  else if (value.is_string())
    out = KELSYPValue::Unicode(KELUnicodeString(std::string_view(value.get<std::string>())));
  else if (value.is_boolean())
    out = KELSYPValue::Int(value.get<bool>() ? 1 : 0);
  else if (value.is_number_integer() && value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX)
    out = KELSYPValue::Int(static_cast<int>(value.get<long long>()));
  else if (value.is_number())
    out = KELSYPValue::Double(value.get<double>());
  else
    return false;
  return true;
}

bool ReadItems(const nlohmann::json &items, KELListValKELString &out) {
  if (items.is_string()) {
    out.Append(KELString(items.get<std::string>()));
    return true;
  }
  if (!items.is_array())
    return false;
  for (const auto &item : items) {
    if (!item.is_string())
      return false;
    out.Append(KELString(item.get<std::string>()));
  }
  return true;
}

// A user's event does not reach a disabled component, nor one inside a
// disabled component (the control form of a setting its administrator locked).
bool IsDisabled(const KELICAfrComponent &component) {
  for (const KELICAfrComponent *above = &component; above; above = above->GetParentComponent()) {
    KELSYPValue flag;
    int enabled = 1;
    if (SUCCEEDED(above->GetProperty("EnableFlag", flag)) && (flag.GetInt(enabled) ? enabled == 0 : flag.ToText() == "0"))
      return true;
  }
  return false;
}

// The widget of the component's model view that the user acted on: a
// widget of the view that shows a model node rather than a component.
KELVidWidget *ViewWidget(const KELICAfrComponent &component, const KELString &name) {
  KELAfrModelBase *model = component.GetModel();
  KELVidWidget *view = model ? model->GetModelView() : nullptr;
  if (!view || view->GetName() == name)
    return view;
  return view->FindDescendant(name);
}

HRESULT DeliverToWidget(const KELICAfrComponent &target, const KELString &chain, const KELString &name,
                        const KELString &eventId, const KELSYPValue &value, KELString *error) {
  KELSmartPtr<KELVidWidget> widget(ViewWidget(target, name));
  if (!widget)
    return Refuse(error, E_FAIL, "the component \"" + chain + "\" shows no widget \"" + name + "\"");
  HRESULT status = widget->HandleUserInput(eventId, value.ToText());
  if (FAILED(status))
    Refuse(error, status, "the widget \"" + name + "\" of \"" + chain + "\" refused the event \"" + eventId + "\"");
  return status;
}
} // namespace

void KELCAfrEventSeam::WriteSnapshot(const KELICAfrComponent &window, nlohmann::json &out) {
  window.WriteSnapshot(out["component"]);
  nlohmann::json &view = out["view"];
  view = nullptr;
  if (KELSmartPtr<KELVidWidget> widget = window.GetView())
    widget->WriteSnapshot(view);
}

std::string KELCAfrEventSeam::Snapshot(const KELICAfrComponent &window) {
  nlohmann::json out;
  WriteSnapshot(window, out);
  return out.dump();
}

KELSmartPtr<KELICAfrComponent> KELCAfrEventSeam::FindByChain(KELICAfrComponent *root, const KELString &chain) {
  KELString names = chain;
  names.ReplaceAll("\\", "/");
  KELSmartPtr<KELICAfrComponent> current(root);
  if (names.IsEmpty())
    return current;
  for (const KELString &name : names.Split('/')) {
    if (!current)
      return {};
    current = current->FindChild(name);
  }
  return current;
}

HRESULT KELCAfrEventSeam::DispatchEvent(KELICAfrComponent *window, const std::string &json, KELString *error) {
  nlohmann::json event = nlohmann::json::parse(json, nullptr, false);
  if (event.is_discarded() || !event.is_object())
    return Refuse(error, E_INVALIDARG, "the event is not a JSON object");
  auto text = [&](const char *key) -> KELString {
    auto found = event.find(key);
    return found != event.end() && found->is_string() ? KELString(found->get<std::string>()) : KELString();
  };
  KELString eventId = text("event");
  if (eventId.IsEmpty())
    return Refuse(error, E_INVALIDARG, "the event has no \"event\" text");
  KELListValKELString items;
  if (auto found = event.find("items"); found != event.end() && !ReadItems(*found, items))
    return Refuse(error, E_INVALIDARG, "\"items\" must be a text or a list of texts");
  KELSYPValue value;
  if (auto found = event.find("value"); found != event.end() && !ReadValue(*found, value))
    return Refuse(error, E_INVALIDARG, "\"value\" must be a text, a number or a boolean");
  KELSmartPtr<KELICAfrComponent> root(window);
  if (!root) {
    KELString instance = text("window");
    root = KELCAfrComponentServices::KELCAfrGetComponent(instance);
    if (!root)
      return Refuse(error, E_FAIL, "no window instance \"" + instance + "\"");
  }
  KELString chain = text("component");
  KELSmartPtr<KELICAfrComponent> target = FindByChain(root.Get(), chain);
  if (!target)
    return Refuse(error, E_FAIL, "no component \"" + chain + "\" below \"" + root->GetComponentName() + "\"");
  if (KELString widget = text("widget"); !widget.IsEmpty())
    return DeliverToWidget(*target, chain, widget, eventId, value, error);
  if (IsDisabled(*target))
    return Refuse(error, E_ACCESSDENIED, "the component \"" + chain + "\" is disabled and takes no event");
  HRESULT status = target->FireEvent(eventId, items, value);
  if (FAILED(status))
    Refuse(error, status, "the component \"" + chain + "\" refused the event \"" + eventId + "\"");
  return status;
}
