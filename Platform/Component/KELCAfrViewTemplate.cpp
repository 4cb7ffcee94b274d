//===- KELCAfrViewTemplate.cpp - How a model node is shown ----------------===//
#include "KELCAfrViewTemplate.h"

#include "KELAfrModelBase.h"
#include "KELCAfrViewBinding.h"
#include "KELObjectModel.h"
#include "KELVidWidget.h"

namespace {
// Builds the widget tree that shows a model node from a stored template. Instantiate makes the
// widgets recursively, ties their properties and events to the model through a new binding, and
// fills in the current values. InstantiateUnbound makes the same widgets with only their fixed
// properties. The bindings of the whole template are counted once, at construction, so each new
// binding can reserve its room in one step.
std::size_t BindingsBelow(const KELCAfrWidgetTemplate &widget) {
  std::size_t count = widget.bindings.size();
  for (const KELCAfrWidgetTemplate &child : widget.children)
    count += BindingsBelow(child);
  return count;
}
} // namespace

// The count adds 2 for the "Visibility" and "EnableFlag" entries that SetRoot binds on every view,
// so a template with 3 bindings reserves 5. The name is joined from the members because the
// parameters have been moved from.
KELCAfrViewTemplate::KELCAfrViewTemplate(KELString modelClass, KELString representation, KELCAfrWidgetTemplate root,
                                         std::vector<EventRoute> events)
    : _modelClass(std::move(modelClass)), _representation(std::move(representation)), _root(std::move(root)),
      _events(std::move(events)), _name((_modelClass + "/" + _representation).View()),
      _bindings(BindingsBelow(_root) + 2) {}

KELSmartPtr<KELVidWidget> KELCAfrViewTemplate::Instantiate(KELAfrModelBase &model,
                                                           std::unique_ptr<KELCAfrViewBinding> &binding) const {
  auto made = std::make_unique<KELCAfrViewBinding>(model, _bindings);
  KELSmartPtr<KELVidWidget> root = MakeWidget(_root, model.GetName(), made.get());
  root->SetProperty("ViewTemplate", _name);
  made->SetRoot(root.Get());
  for (const EventRoute &route : _events) {
    // A route without a widget name belongs to the whole view and is reported by the root. A named
    // widget that is not found also falls back to the root, but the route is still not a
    // whole-view one.
    KELVidWidget *reporter = route.widgetName.IsEmpty() ? root.Get() : root->FindDescendant(route.widgetName);
    made->AddEventRoute(route.eventId, route.handlerName, reporter ? reporter : root.Get(), route.widgetName.IsEmpty());
  }
  // Values are written only after every widget is bound, the root included.
  made->RefreshAll();
  // The caller's binding is replaced last, so an exception earlier leaves it untouched.
  binding = std::move(made);
  return root;
}

KELSmartPtr<KELVidWidget> KELCAfrViewTemplate::MakeWidgetOfClass(const KELString &widgetClass) {
  // The toolkit registers its widget classes by name; a class it does not
  // know is shown as a plain widget that names the class asked for.
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance(widgetClass.View());
  if (auto *widget = dynamic_cast<KELVidWidget *>(made.Get()))
    return KELSmartPtr<KELVidWidget>(widget);
  auto plain = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget());
  plain->SetProperty("Class", KELUnicodeString(widgetClass.View()));
  return plain;
}

KELSmartPtr<KELVidWidget> KELCAfrViewTemplate::InstantiateUnbound(const KELString &name) const {
  KELSmartPtr<KELVidWidget> root = MakeWidget(_root, name, nullptr);
  // The given name wins here even over a name set in the template, while Instantiate keeps the
  // template's name for the root.
  root->SetName(name);
  root->SetProperty("ViewTemplate", _name);
  return root;
}

KELSmartPtr<KELVidWidget> KELCAfrViewTemplate::MakeWidget(const KELCAfrWidgetTemplate &widget,
                                                          const KELString &defaultName,
                                                          KELCAfrViewBinding *binding) const {
  // The default name is passed down unchanged, so every unnamed widget in the template shares it:
  // for a model N1, an unnamed root and its unnamed child are both N1.
  KELString name = widget.name.IsEmpty() ? defaultName : widget.name;
  KELSmartPtr<KELVidWidget> view = MakeWidgetOfClass(widget.widgetClass);
  view->SetName(name);
  for (const auto &[property, value] : widget.properties)
    view->SetProperty(property, value);
  // With no binding the template's bindings are skipped and only its fixed property values appear.
  if (binding)
    for (const auto &bound : widget.bindings)
      binding->Bind(view.Get(), bound.widgetProperty, bound.modelProperty);
  for (const auto &child : widget.children)
    view->AddChild(MakeWidget(child, defaultName, binding).Get());
  return view;
}
