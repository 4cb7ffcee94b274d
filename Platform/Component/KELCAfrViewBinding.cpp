//===- KELCAfrViewBinding.cpp - A view that follows its model -------------===//
#include "KELCAfrViewBinding.h"

#include "KELAfrModelBase.h"
#include "KELISYPIntrospectable.h"
#include "KELVidCtlButton.h"
#include "KELVidWidget.h"

// Keeps widgets in step with the properties of one model and carries view events to the model's
// handlers. Bind records entries, and the listener registered here rewrites the matching ones at
// each change notice, while RefreshAll writes them all. Both read values through the model's
// introspection interface. The model is held by plain reference, so it must outlive the binding.
KELCAfrViewBinding::KELCAfrViewBinding(KELAfrModelBase &model, std::size_t entries) : _model(model) {
  _entries.reserve(entries);
  _listenerId = _model.AddPropertyListener([this](const KELString &property) { OnPropertyChanged(property); });
}

// The listener and the check callbacks capture this binding, so all of them are removed before it
// goes. The smart pointers in _callbacks keep the widgets alive until then.
KELCAfrViewBinding::~KELCAfrViewBinding() {
  _model.RemovePropertyListener(_listenerId);
  for (const Callback &callback : _callbacks)
    callback.widget->RemoveCallback(callback.id);
}

void KELCAfrViewBinding::SetRoot(KELVidWidget *root) {
  Bind(root, "Visible", "Visibility");
  Bind(root, "Enabled", "EnableFlag");
}

KELCAfrViewBinding::Target KELCAfrViewBinding::TargetOf(const KELString &widgetProperty) {
  if (widgetProperty == "Visible")
    return Target::Visible;
  if (widgetProperty == "Enabled")
    return Target::Enabled;
  if (widgetProperty == "Checked")
    return Target::Checked;
  // Any name without a flag of its own is written as a text property.
  return Target::Text;
}

KELISYPIntrospectable *KELCAfrViewBinding::Introspection() const {
  // The adapter follows the model weakly: holding it makes no cycle.
  if (!_introspection)
    _introspection = KELQueryInterface<KELISYPIntrospectable>(&_model);
  return _introspection.Get();
}

void KELCAfrViewBinding::Bind(KELVidWidget *widget, const KELString &widgetProperty, const KELString &modelProperty) {
  _entries.push_back({KELSmartPtr<KELVidWidget>(widget), widgetProperty, modelProperty, TargetOf(widgetProperty)});
  // The entry is already stored at this point, so the callback is built from its final contents.
  if (_entries.back().target == Target::Checked)
    WriteBackCheckState(_entries.back());
}

// The user's check goes back into the property; a read-only property keeps
// its value, and the button shows the property's value again either way.
void KELCAfrViewBinding::WriteBackCheckState(const Entry &entry) {
  // The name is copied because the callback outlives this call, and a reference into _entries
  // would dangle once the vector grows.
  KELString property = entry.modelProperty;
  int id = entry.widget->AddCallback(
      KELVidCtlButton::CheckStateChangedEvent,
      [this, property](KELVidWidget &sender, const KELString &, const KELUnicodeString &value) {
        if (KELISYPIntrospectable *introspectable = Introspection())
          introspectable->SetPropertyFromText(property, value);
        // The property is read again after the write, so a refused check is undone on the button
        // that sent it. A temporary entry for the sender is enough for that.
        Apply({KELSmartPtr<KELVidWidget>(&sender), "Checked", property, Target::Checked});
      });
  _callbacks.push_back({entry.widget, id});
}

void KELCAfrViewBinding::AddEventRoute(const KELString &eventId, const KELString &handlerName, KELVidWidget *reporter,
                                       bool ofWholeView) {
  KELSYPEventHandler handler(&_model, handlerName);
  // The route is stored before the reporter is checked, so a whole-view route works through
  // RouteEvent even without a reporter.
  if (ofWholeView)
    _routes.emplace_back(eventId, handler);
  if (!reporter)
    return;
  // The callback holds the model only weakly, through the handler.
  int id = reporter->AddCallback(
      eventId, [handler](KELVidWidget &sender, const KELString &event, const KELUnicodeString &value) {
        // The event's text travels to the handler as a Unicode value, with the reporting widget as
        // sender.
        KELSYPEventArgs args(&sender, event, KELSYPValue::Unicode(value));
        handler.Invoke(args);
      });
  _callbacks.push_back({KELSmartPtr<KELVidWidget>(reporter), id});
}

void KELCAfrViewBinding::RefreshAll() {
  if (_entries.empty())
    return;
  // Fetched once and passed along for the whole pass. With no entries the model is not asked for
  // it at all.
  KELISYPIntrospectable *introspectable = Introspection();
  for (const Entry &entry : _entries)
    ApplyWith(introspectable, entry);
}

void KELCAfrViewBinding::OnPropertyChanged(const KELString &modelProperty) {
  // A property may be bound to several widgets or several times to one, so the search goes on
  // after a match.
  for (const Entry &entry : _entries)
    if (entry.modelProperty == modelProperty)
      ApplyWith(Introspection(), entry);
}

HRESULT KELCAfrViewBinding::RouteEvent(const KELString &eventId, KELSYPEventArgs &args) const {
  HRESULT status = S_FALSE;
  // Every matching route is invoked in the order added, even after a failure, and the status of
  // the last one is returned.
  for (const auto &[routed, handler] : _routes)
    if (routed == eventId)
      status = handler.Invoke(args);
  return status;
}

void KELCAfrViewBinding::Apply(const Entry &entry) const { ApplyWith(Introspection(), entry); }

void KELCAfrViewBinding::ApplyWith(KELISYPIntrospectable *introspectable, const Entry &entry) const {
  KELSYPValue value;
  // A property that cannot be read leaves the widget as it was.
  if (!introspectable || FAILED(introspectable->GetPropertyValue(entry.modelProperty, value)))
    return;
  int flag = 0;
  KELVidCtlButton *button = nullptr;
  // The flag branches also require an integer value. A "Visible" whose value is not one falls
  // through to the last branch and is written as text, as is "Checked" on a widget that is not a
  // button.
  if (entry.target == Target::Visible && value.GetInt(flag))
    entry.widget->SetVisible(flag != 0);
  else if (entry.target == Target::Enabled && value.GetInt(flag))
    entry.widget->SetEnabled(flag != 0);
  else if (entry.target == Target::Checked && (button = dynamic_cast<KELVidCtlButton *>(entry.widget.Get())) &&
           value.GetInt(flag)) {
    // The number is passed on unreduced, so 2 stays 2, whereas "Visible" and "Enabled" turn any
    // nonzero value into true. The text property is written as well.
    button->SetCheckState(flag);
    button->SetProperty(entry.widgetProperty, value.ToText());
  } else
    entry.widget->SetProperty(entry.widgetProperty, value.ToText());
}
