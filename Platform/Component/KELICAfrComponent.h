//===- KELICAfrComponent.h - A component of a component file ----*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSYPValue.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELVidWidget.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

class KELAfrModelBase;
class KELAfrPropertyBundle;
class KELCAfrComponent;
class KELICAfrComponentController;

/// A component: a named node of a window's component tree, made from a
/// component file or created at run time. It may hold a model node, a
/// controller, properties by name and child components, and it has a view.
class KELICAfrComponent : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELICAfrComponent";

  virtual const KELString &GetComponentName() const = 0;
  virtual void SetComponentName(const KELString &name) = 0;
  /// The class named in the component file ("KELCAfrWindowDialog", "KELCAfrForm" ...).
  virtual const KELString &GetComponentClass() const = 0;
  /// The parent component, or null; no reference is added.
  virtual KELICAfrComponent *GetParentComponent() const = 0;

  /// The direct child named `name`, or null.
  virtual KELSmartPtr<KELICAfrComponent> FindChild(const KELString &name) const = 0;
  /// Creates a child of `className` named `name`, its properties taken from
  /// `bundle` (may be null); `*child` (may be null) receives an added reference.
  virtual HRESULT CreateChild(const KELString &className, const KELString &name, const KELAfrPropertyBundle *bundle,
                              KELICAfrComponent **child) = 0;
  /// Adds `child` at the end, taking it from its former parent; its model
  /// joins this component's model.
  virtual HRESULT AddChild(KELICAfrComponent *child) = 0;
  virtual HRESULT RemoveChild(KELICAfrComponent *child) = 0;
  virtual std::vector<KELSmartPtr<KELICAfrComponent>> GetChildren() const = 0;

  /// Showing a component builds the views of its tree that are not built yet.
  virtual void SetVisibility(bool visible) = 0;
  virtual bool GetVisibility() const = 0;

  /// The model node, or null; no reference is added.
  virtual KELAfrModelBase *GetModel() const = 0;
  /// The model of this component or, for a component without one (a control
  /// form), of the nearest component above that has one; or null.
  virtual KELAfrModelBase *GetNearestModel() const = 0;
  virtual void SetModel(KELAfrModelBase *model) = 0;
  virtual void SetController(KELICAfrComponentController *controller) = 0;
  virtual KELICAfrComponentController *GetController() const = 0;

  /// A property: the model's property of that name when the model has one,
  /// else the component's own ("Visible", "PathComponent", "Label",
  /// "SelectableFlag", "MdlCompletionProxy" ...). E_FAIL when neither exists.
  virtual HRESULT GetProperty(const KELString &name, KELSYPValue &out) const = 0;
  /// Sets a property as GetProperty finds it; a name the component does not
  /// know yet becomes a property of its own.
  virtual HRESULT SetProperty(const KELString &name, const KELSYPValue &value) = 0;

  /// Builds the views not built yet and updates the shown state.
  virtual void RefreshView() = 0;
  /// Deletes the child components and their views.
  virtual void ClearContent() = 0;
  /// Builds the view again from the current representation type.
  virtual HRESULT ReloadForm() = 0;
  /// The component's view (an added reference), or null before it is built.
  virtual KELSmartPtr<KELVidWidget> GetView() const = 0;

  /// Reports an event of this component: the component updates its state
  /// (a form item field takes the value, a tree its selection), the model's
  /// handlers routed from the event run, and the nearest controller above
  /// receives it. Returns the controller's status, S_FALSE without one.
  virtual HRESULT FireEvent(const KELString &eventId, const KELListValKELString &itemIds, const KELSYPValue &value) = 0;

  /// The component framework's own object behind this interface, or null
  /// for another implementation: a tree adds and removes children often,
  /// and this answers without a run-time cast.
  virtual KELCAfrComponent *GetImplementation() { return nullptr; }

  /// Writes the component and its children as JSON.
  virtual void WriteSnapshot(nlohmann::json &out) const = 0;
  /// As WriteSnapshot, with a hidden child written without its children:
  /// what the window shows, and what stands hidden beside it.
  virtual void WriteShownSnapshot(nlohmann::json &out) const = 0;
};
