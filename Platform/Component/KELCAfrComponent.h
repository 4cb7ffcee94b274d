//===- KELCAfrComponent.h - The component of component files ----*- C++ -*-===//
#pragma once

#include "KELAfrModelBase.h"
#include "KELICAfrComponent.h"
#include "KELICAfrComponentController.h"

#include <functional>
#include <map>

class KELCAfrComponentControllerArg;

/// The component: name, class, properties, an optional model node, a
/// controller and child components. Subclasses add the behaviour of the
/// window, form, tree, toolbar and form item classes.
///
/// Views: a component with a model shows the model's view; one without has
/// a plain widget of its own. The views of a tree are built top down when it
/// is shown (SetVisibility(true), RefreshView) and each child's view sits in
/// its parent's view.
class KELCAfrComponent : public virtual KELICAfrComponent {
  KEL_DECLARE_CLASS(KELCAfrComponent)
public:
  explicit KELCAfrComponent(KELString componentClass = "KELCAfrComponent");

  /// A new component of `className`: a built-in component class, or a model
  /// class known to the object model (the component then holds a new model
  /// of that class). Null, with `error` filled, for an unknown class.
  static KELSmartPtr<KELCAfrComponent> CreateOfClass(const KELString &className, KELString &error);
  /// The model class that components of `className` get when the file names
  /// none (tree nodes get "KELAfrModelRoot"), or an empty text.
  static KELString DefaultModelClass(const KELString &className);
  static bool IsBuiltInClass(const KELString &className);

  const KELString &GetComponentName() const override { return _name; }
  void SetComponentName(const KELString &name) override;
  const KELString &GetComponentClass() const override { return _componentClass; }
  KELICAfrComponent *GetParentComponent() const override { return _parent; }
  KELCAfrComponent *GetImplementation() override { return this; }

  KELSmartPtr<KELICAfrComponent> FindChild(const KELString &name) const override;
  HRESULT CreateChild(const KELString &className, const KELString &name, const KELAfrPropertyBundle *bundle,
                      KELICAfrComponent **child) override;
  HRESULT AddChild(KELICAfrComponent *child) override;
  HRESULT RemoveChild(KELICAfrComponent *child) override;
  std::vector<KELSmartPtr<KELICAfrComponent>> GetChildren() const override;
  /// The children as held, without a copy: for a caller that only looks at
  /// them (a container of thousands of pages costs no copy per look).
  const std::vector<KELSmartPtr<KELCAfrComponent>> &Children() const { return _children; }

  void SetVisibility(bool visible) override;
  bool GetVisibility() const override { return _visible; }
  /// Sets the shown state without building views (used while a file is read).
  void SetInitialVisibility(bool visible) { _visible = visible; }

  KELAfrModelBase *GetModel() const override { return _model.Get(); }
  KELAfrModelBase *GetNearestModel() const override;
  void SetModel(KELAfrModelBase *model) override;
  void SetController(KELICAfrComponentController *controller) override { _controller = controller; }
  KELICAfrComponentController *GetController() const override { return _controller.Get(); }

  HRESULT GetProperty(const KELString &name, KELSYPValue &out) const override;
  HRESULT SetProperty(const KELString &name, const KELSYPValue &value) override;

  void RefreshView() override;
  void ClearContent() override;
  HRESULT ReloadForm() override;
  KELSmartPtr<KELVidWidget> GetView() const override { return KELSmartPtr<KELVidWidget>(CurrentView()); }

  HRESULT FireEvent(const KELString &eventId, const KELListValKELString &itemIds, const KELSYPValue &value) override;
  void WriteSnapshot(nlohmann::json &out) const override { WriteSnapshotOf(out, false, nullptr); }
  void WriteShownSnapshot(nlohmann::json &out) const override { WriteSnapshotOf(out, true, nullptr); }

  /// What a shown snapshot writes of a shown component's children.
  enum class SnapshotChildren {
    Asked,   ///< written, each shown child asked about in turn
    LeftOut, ///< an empty "children"
    Written, ///< written as WriteShownSnapshot writes them, asking no more
  };
  /// Asked of a shown component whose own keys (all but "children") are in
  /// `written`: what to write of its children.
  using SnapshotChildrenChoice = std::function<SnapshotChildren(const nlohmann::json &written)>;
  /// As WriteShownSnapshot, `choose` asked about each shown component below
  /// this one, so that a caller who would drop a part afterwards never has it
  /// written.
  void WriteShownSnapshot(nlohmann::json &out, const SnapshotChildrenChoice &choose) const {
    WriteSnapshotOf(out, true, &choose);
  }

  /// Where the component came from, for its "PathComponent" property.
  void SetOrigin(const KELString &xmlFile, const KELString &templateName);
  /// The nearest component above (or this one) that has a model, or null.
  KELCAfrComponent *GetModelHolder();

protected:
  ~KELCAfrComponent() override;

  /// Lets a component class take in an event before the model and the
  /// controller see it; a negative status stops the event.
  virtual HRESULT PrepareEvent(KELCAfrComponentControllerArg &arg) { return S_OK; }
  /// Lets a component class add to its view after each refresh.
  virtual void DecorateView(KELVidWidget &view) {}
  /// Lets a component class add its own state to the snapshot.
  virtual void WriteOwnSnapshot(nlohmann::json &out) const {}
  /// Called after a property of the component's own (not the model's) was set.
  virtual void OnOwnPropertyChanged(const KELString &name) {}

  KELVidWidget *CurrentView() const;
  bool HasOwnProperty(const KELString &name) const { return _properties.count(name) != 0; }
  void SetOwnProperty(const KELString &name, const KELSYPValue &value) { _properties[name] = value; }

private:
  /// The view of a component without a model: from the view template of its
  /// class and "RepresentationType", else a plain widget.
  KELSmartPtr<KELVidWidget> MakeOwnView() const;
  void AttachModelToAncestors();
  void RouteEventToModel(KELCAfrComponentControllerArg &arg);
  /// Writes the snapshot; with `shownOnly`, a hidden child without its
  /// children, and with `choose`, a shown child's children as it answers.
  void WriteSnapshotOf(nlohmann::json &out, bool shownOnly, const SnapshotChildrenChoice *choose) const;
  /// Writes every key of the snapshot but "children".
  void WriteOwnKeys(nlohmann::json &out) const;
  /// Writes "children" after WriteOwnKeys, as WriteSnapshotOf does.
  void WriteChildrenOf(nlohmann::json &out, bool shownOnly, const SnapshotChildrenChoice *choose) const;
  /// Shown by its own flag and by its model's visibility.
  bool IsShown() const;
  /// Hidden, with its view already hidden inside `container` (or being it):
  /// a refresh of the container has nothing to do for it.
  bool IsHiddenInPlace(const KELVidWidget *container) const;

  KELString _name;
  KELString _componentClass;
  KELCAfrComponent *_parent = nullptr;
  std::vector<KELSmartPtr<KELCAfrComponent>> _children;
  KELSmartPtr<KELAfrModelBase> _model;
  KELSmartPtr<KELICAfrComponentController> _controller;
  std::map<KELString, KELSYPValue> _properties;
  bool _visible = true;
  KELSmartPtr<KELVidWidget> _ownView;
  KELString _xmlFile;
  KELString _templateName;
};
