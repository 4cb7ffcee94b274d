//===- KELCAfrViewTemplate.h - How a model node is shown ---------*- C++ -*-===//
#pragma once

#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"
#include "KELVidWidget.h"

#include <memory>
#include <vector>

class KELAfrModelBase;
class KELCAfrViewBinding;

/// One widget of a view template: its class and name, fixed property texts,
/// properties bound to model properties, and child widgets.
struct KELCAfrWidgetTemplate {
  struct Binding {
    KELString widgetProperty; ///< "Text", "Visible", "Enabled" or any text property
    KELString modelProperty;
  };
  KELString widgetClass = "KELVidWidget";
  KELString name; ///< empty: the model node's name
  std::vector<std::pair<KELString, KELUnicodeString>> properties;
  std::vector<Binding> bindings;
  std::vector<KELCAfrWidgetTemplate> children;
};

/// The view of one model class in one representation type: a tree of
/// widgets whose properties follow the model's properties, and the events of
/// the view that call event handlers of the model.
class KELCAfrViewTemplate {
public:
  /// An event that a widget of the view reports (the root when no widget is
  /// named), or that the component reports, and the handler it calls.
  struct EventRoute {
    KELString eventId;
    KELString handlerName;
    KELString widgetName;
  };

  KELCAfrViewTemplate(KELString modelClass, KELString representation, KELCAfrWidgetTemplate root,
                      std::vector<EventRoute> events = {});

  const KELString &GetModelClass() const { return _modelClass; }
  const KELString &GetRepresentation() const { return _representation; }
  const KELCAfrWidgetTemplate &GetRoot() const { return _root; }
  const std::vector<EventRoute> &GetEvents() const { return _events; }

  /// Makes the widgets for `model`, bound to it; `binding` receives the
  /// binding, which the model keeps as long as the view.
  KELSmartPtr<KELVidWidget> Instantiate(KELAfrModelBase &model, std::unique_ptr<KELCAfrViewBinding> &binding) const;

  /// Makes the widgets for a component without a model: fixed properties
  /// only, named `name` at the root.
  KELSmartPtr<KELVidWidget> InstantiateUnbound(const KELString &name) const;

  /// A widget of the toolkit's class `widgetClass`, or a plain widget.
  static KELSmartPtr<KELVidWidget> MakeWidgetOfClass(const KELString &widgetClass);

private:
  KELSmartPtr<KELVidWidget> MakeWidget(const KELCAfrWidgetTemplate &widget, const KELString &defaultName,
                                       KELCAfrViewBinding *binding) const;

  KELString _modelClass;
  KELString _representation;
  KELCAfrWidgetTemplate _root;
  std::vector<EventRoute> _events;
  KELUnicodeString _name; ///< "<model class>/<representation>", the root's "ViewTemplate"
  std::size_t _bindings;  ///< the properties an instance binds, its root's two included
};
