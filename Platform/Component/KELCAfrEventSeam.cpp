//===- KELCAfrEventSeam.cpp - JSON snapshot and event entry of a window ---===//
#include "KELCAfrEventSeam.h"

#include "KELAfrModelBase.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrFormItem.h"
#include "KELVidWidget.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace {
// Stores the reason and hands the status back unchanged, so that a caller refuses in one return
// statement. An earlier text in the error is replaced.
HRESULT Refuse(KELString &error, HRESULT status, const KELString &message) {
  error = message;
  return status;
}

// A missing key and a value that is not a text both read as empty, so callers need no type check
// of their own: an "event" of 5 is refused just as an absent one is.
KELString TextAt(const nlohmann::json &event, const char *key) {
  auto found = event.find(key);
  return found != event.end() && found->is_string() ? KELString(found->get<std::string>()) : KELString();
}

// The first item id as the event gives it, read before the items are
// checked: a change of a password field is told as one even when refused.
KELString FirstItem(const nlohmann::json &event) {
  auto items = event.find("items");
  if (items == event.end())
    return KELString();
  // A bare text stands as its own first item. An empty list is taken whole here, is no text, and
  // so gives an empty name.
  const nlohmann::json &first = items->is_array() && !items->empty() ? items->front() : *items;
  return first.is_string() ? KELString(first.get<std::string>()) : KELString();
}

// A null target, or one that is no form item, fails the cast and answers false, so this may be
// asked before the target is known to exist.
bool IsForMaskedField(const KELICAfrComponent *target, const nlohmann::json &event) {
  const auto *formItem = dynamic_cast<const KELCAfrFormItem *>(target);
  return formItem && formItem->IsMaskedField(FirstItem(event));
}

// The integer test comes before the general number test, so 5 becomes an Int, while 5.0 and
// 3000000000 (above INT_MAX) become Doubles. Null gives an empty value, the same as no "value" at
// all; a list or an object is refused.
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

// On failure the list may keep the items read before the bad one: ["a", 3] leaves "a" in it. The
// caller must then drop the list.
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

// What a component is given of an event.
struct Delivery {
  KELString eventId, widget;
  KELListValKELString items;
  KELSYPValue value;
};

// Only "event" is required; absent items and value keep their empty defaults. The first failing
// check sets the error, and the caller must not use a half-filled delivery.
HRESULT ReadDelivery(const nlohmann::json &event, Delivery &out, KELString &error) {
  out.eventId = TextAt(event, "event");
  if (out.eventId.IsEmpty())
    return Refuse(error, E_INVALIDARG, "the event has no \"event\" text");
  if (auto found = event.find("items"); found != event.end() && !ReadItems(*found, out.items))
    return Refuse(error, E_INVALIDARG, "\"items\" must be a text or a list of texts");
  if (auto found = event.find("value"); found != event.end() && !ReadValue(*found, out.value))
    return Refuse(error, E_INVALIDARG, "\"value\" must be a text, a number or a boolean");
  out.widget = TextAt(event, "widget");
  return S_OK;
}

// A user's event does not reach a disabled component, nor one inside a
// disabled component (the control form of a setting its administrator locked).
bool IsDisabled(const KELICAfrComponent &component) {
  for (const KELICAfrComponent *above = &component; above; above = above->GetParentComponent()) {
    KELSYPValue flag;
    int enabled = 1;
    // A component without the property counts as enabled. The flag may be held as a number or as a
    // text, so a value that gives no integer is compared with "0" instead.
    if (SUCCEEDED(above->GetProperty("EnableFlag", flag)) &&
        (flag.GetInt(enabled) ? enabled == 0 : flag.ToText() == "0"))
      return true;
  }
  return false;
}

// The widget of the component's model view that the user acted on: a
// widget of the view that shows a model node rather than a component.
KELVidWidget *ViewWidget(const KELICAfrComponent &component, const KELString &name) {
  KELAfrModelBase *model = component.GetModel();
  KELVidWidget *view = model ? model->GetModelView() : nullptr;
  // The view itself can be the widget named, so its own name is compared before the search below
  // it. A null result means no model, no view or no such widget.
  if (!view || view->GetName() == name)
    return view;
  return view->FindDescendant(name);
}

HRESULT DeliverToWidget(const KELICAfrComponent &target, const KELString &chain, const Delivery &delivery,
                        KELString &error) {
  // The smart pointer holds the widget for the whole call, even if handling the input changes the
  // view it belongs to.
  KELSmartPtr<KELVidWidget> widget(ViewWidget(target, delivery.widget));
  if (!widget)
    return Refuse(error, E_FAIL, "the component \"" + chain + "\" shows no widget \"" + delivery.widget + "\"");
  // A widget takes the value as text only; the event's items are not passed on.
  HRESULT status = widget->HandleUserInput(delivery.eventId, delivery.value.ToText());
  if (FAILED(status))
    Refuse(error, status,
           "the widget \"" + delivery.widget + "\" of \"" + chain + "\" refused the event \"" + delivery.eventId +
               "\"");
  return status;
}

HRESULT Deliver(KELICAfrComponent &target, const KELString &chain, const Delivery &delivery, KELString &error) {
  // A widget event leaves here before the component's enabled check: the status the widget returns
  // decides.
  if (!delivery.widget.IsEmpty())
    return DeliverToWidget(target, chain, delivery, error);
  if (IsDisabled(target))
    return Refuse(error, E_ACCESSDENIED, "the component \"" + chain + "\" is disabled and takes no event");
  HRESULT status = target.FireEvent(delivery.eventId, delivery.items, delivery.value);
  if (FAILED(status)) {
    KELString message = "the component \"" + chain + "\" refused the event \"" + delivery.eventId + "\"";
    // A field that refused a value tells why; the user reads it.
    KELSYPValue reason;
    // Read only after the event has failed, since a form item sets this property while it handles
    // the event. The reason is added behind a colon, and the component's status is returned as it
    // was.
    if (SUCCEEDED(target.GetProperty("Refusal", reason)) && !reason.ToText().IsEmpty())
      message = message + ": " + reason.ToText().ConvertToChar();
    Refuse(error, status, message);
  }
  return status;
}
} // namespace

void KELCAfrEventSeam::WriteSnapshot(const KELICAfrComponent &window, nlohmann::json &out) {
  window.WriteSnapshot(out["component"]);
  nlohmann::json &view = out["view"];
  // Set before the view is asked for, so that "view" is written as null when there is none and
  // nothing stays from an earlier use of the object.
  view = nullptr;
  if (KELSmartPtr<KELVidWidget> widget = window.GetView())
    widget->WriteSnapshot(view);
}

void KELCAfrEventSeam::WriteShownSnapshot(const KELICAfrComponent &window, nlohmann::json &out) {
  window.WriteShownSnapshot(out["component"]);
  nlohmann::json &view = out["view"];
  view = nullptr;
  if (KELSmartPtr<KELVidWidget> widget = window.GetView())
    widget->WriteShownSnapshot(view);
}

std::string KELCAfrEventSeam::Snapshot(const KELICAfrComponent &window) {
  nlohmann::json out;
  WriteSnapshot(window, out);
  return out.dump();
}

KELSmartPtr<KELICAfrComponent> KELCAfrEventSeam::FindByChain(KELICAfrComponent *root, const KELString &chain) {
  KELString names = chain;
  // Both separators become one, so "A\B" and "A/B" name the same component.
  names.ReplaceAll("\\", "/");
  KELSmartPtr<KELICAfrComponent> current(root);
  if (names.IsEmpty())
    return current;
  for (const KELString &name : names.Split('/')) {
    // Stops the walk at the first missing name, before null is searched; a missing last name, or a
    // null root with an empty chain, gives null by the returns.
    if (!current)
      return {};
    current = current->FindChild(name);
  }
  return current;
}

HRESULT KELCAfrEventSeam::DispatchEvent(KELICAfrComponent *window, const std::string &json, Answer &answer) {
  // Clears what an earlier event left in a reused answer.
  answer = Answer();
  // With exceptions turned off, broken text gives a discarded value, refused below together with
  // valid JSON that is no object, such as a list.
  nlohmann::json event = nlohmann::json::parse(json, nullptr, false);
  if (event.is_discarded() || !event.is_object())
    return Refuse(answer.error, E_INVALIDARG, "the event is not a JSON object");
  KELString instance = TextAt(event, "window"), chain = TextAt(event, "component");
  // A window passed in wins over the name in the event, which is looked up only when the pointer
  // is null.
  KELSmartPtr<KELICAfrComponent> root(window);
  if (!root)
    root = KELCAfrComponentServices::KELCAfrGetComponent(instance);
  KELSmartPtr<KELICAfrComponent> target = root ? FindByChain(root.Get(), chain) : nullptr;
  // Must stay ahead of the checks that return early: an event with a bad "value" is refused below,
  // yet the answer still tells that its field is masked.
  answer.masked = IsForMaskedField(target.Get(), event);
  Delivery delivery;
  if (HRESULT status = ReadDelivery(event, delivery, answer.error); FAILED(status))
    return status;
  if (!root)
    return Refuse(answer.error, E_FAIL, "no window instance \"" + instance + "\"");
  if (!target)
    return Refuse(answer.error, E_FAIL, "no component \"" + chain + "\" below \"" + root->GetComponentName() + "\"");
  return Deliver(*target, chain, delivery, answer.error);
}

// The caller's text is written only when there is a reason, so it stays as it was after a success.
// The masked flag is not passed on here.
HRESULT KELCAfrEventSeam::DispatchEvent(KELICAfrComponent *window, const std::string &json, KELString *error) {
  Answer answer;
  HRESULT status = DispatchEvent(window, json, answer);
  if (error && !answer.error.IsEmpty())
    *error = answer.error;
  return status;
}
