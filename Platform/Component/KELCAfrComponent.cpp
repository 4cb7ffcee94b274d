//===- KELCAfrComponent.cpp - The component of component files ------------===//
#include "KELCAfrComponent.h"

#include "KELAfrModelRoot.h"
#include "KELAfrPathComponent.h"
#include "KELAfrPropertyBundle.h"
#include "KELCAfrComponentControllerArg.h"
#include "KELCAfrForm.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrToolbar.h"
#include "KELCAfrTree.h"
#include "KELCAfrViewTemplateRegistry.h"
#include "KELCAfrWindow.h"
#include "KELISYPIntrospectable.h"
#include "KELObjectModel.h"
#include "KELSYPEventHandler.h"
#include "KELSYPMetaClass.h"
#include "KELVidWidget.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

// Implements the component tree, which runs beside the tree of models and the tree of widgets. A
// component is made by class name, has a model or keeps its properties itself, and joins a parent;
// its model then hangs under the nearest model above and its view goes into the parent's view.
// RefreshView builds and nests views from the top down, property access tries the model before the
// component's own table, and events climb to the nearest controller. Children are held by
// reference but the parent pointer is bare, so both links must be cut together.
KEL_IMPLEMENT_CLASS(KELCAfrComponent, KELBaseUnknown, "Component")

namespace {
// One row of the class table: the name asked for, the model class that CreateChild gives it (empty
// for none) and its maker. Names may share a maker, as KELCAfrWindowDialog and KELCAfrWindow do;
// the maker receives the name asked for, so the component can still tell them apart.
struct BuiltInClass {
  const char *name;
  const char *defaultModel;
  KELCAfrComponent *(*make)(const KELString &className);
};

template <typename Component> KELCAfrComponent *Make(const KELString &className) { return new Component(className); }

// The component classes that component files and CreateChild may name.
constexpr BuiltInClass kBuiltInClasses[] = {
    {"KELCAfrComponent", "", Make<KELCAfrComponent>},
    {"KELCAfrWindowDialog", "", Make<KELCAfrWindow>},
    {"KELCAfrWindow", "", Make<KELCAfrWindow>},
    {"KELCAfrForm", "", Make<KELCAfrForm>},
    {"KELCAfrTree", "KELAfrModelRoot", Make<KELCAfrTree>},
    {"KELCAfrToolbar", "", Make<KELCAfrToolbar>},
    {"KELCAfrFormItem", "", Make<KELCAfrFormItem>},
    {"KELAfrFormItem", "", Make<KELCAfrFormItem>},
};

const BuiltInClass *FindBuiltIn(const KELString &className) {
  for (const BuiltInClass &entry : kBuiltInClasses)
    if (className == entry.name)
      return &entry;
  return nullptr;
}

// May be given null, when a component has no model; callers test the result before they use it.
KELSmartPtr<KELISYPIntrospectable> IntrospectionOf(KELAfrModelBase *model) {
  return KELQueryInterface<KELISYPIntrospectable>(static_cast<KELSYPObject *>(model));
}

// The model's own fields, read directly: getters of derived classes may
// change state when read (a label shown once), so a snapshot does not call them.
void WriteModelSnapshot(const KELAfrModelBase &model, nlohmann::json &out) {
  out["class"] = model.GetClassName();
  out["name"] = model.GetName().Str();
  out["title"] = model.GetTitle().ConvertToUTF8();
  out["resource"] = model.GetResourceFile().Str();
  out["representationType"] = model.GetRepresentationType().Str();
  out["visibility"] = model.GetVisibility();
  out["enableFlag"] = model.GetEnableFlag();
  // Nodes that do not derive from KELAfrModelRoot have no such texts, and their snapshot lacks
  // these three keys.
  if (const auto *root = dynamic_cast<const KELAfrModelRoot *>(&model)) {
    out["display"] = root->GetDisplay().ConvertToUTF8();
    out["tooltip"] = root->GetTooltip().ConvertToUTF8();
    out["icon"] = root->GetIcon().ConvertToUTF8();
  }
  // Runs last, so a derived node can add to the common keys or replace them.
  model.WriteOwnSnapshot(out);
}
} // namespace

KELCAfrComponent::KELCAfrComponent(KELString componentClass) : _componentClass(std::move(componentClass)) {}

// A child may outlive this component through another reference; without this its bare parent
// pointer would lead to a destroyed object.
KELCAfrComponent::~KELCAfrComponent() {
  for (auto &child : _children)
    child->_parent = nullptr;
}

bool KELCAfrComponent::IsBuiltInClass(const KELString &className) { return FindBuiltIn(className) != nullptr; }

// Empty both for a built-in class without a default model and for a class that is not built in.
KELString KELCAfrComponent::DefaultModelClass(const KELString &className) {
  const BuiltInClass *entry = FindBuiltIn(className);
  return entry ? KELString(entry->defaultModel) : KELString();
}

// The built-in table wins over a factory of the same name. Otherwise the factory's product must be
// a KELAfrModelBase, which gets a plain component around it, with the model's class name as
// component class. Null comes with `error` filled; on success `error` is not touched.
KELSmartPtr<KELCAfrComponent> KELCAfrComponent::CreateOfClass(const KELString &className, KELString &error) {
  if (const BuiltInClass *entry = FindBuiltIn(className))
    return KELSmartPtr<KELCAfrComponent>::Adopt(entry->make(className));
  KELObjectModel &objects = KELObjectModel::Get();
  if (objects.HasFactory(className.View())) {
    KELSmartPtr<KELBaseUnknown> made = objects.CreateInstance(className.View());
    if (auto *model = dynamic_cast<KELAfrModelBase *>(made.Get())) {
      auto component = KELSmartPtr<KELCAfrComponent>::Adopt(new KELCAfrComponent(className));
      component->SetModel(model);
      return component;
    }
    error = "class \"" + className + "\" is not a component class nor a model class";
    return {};
  }
  error = "unknown class \"" + className + "\"";
  return {};
}

// Tells only a view that the component owns. The model keeps its name, which is why CreateChild
// names the model separately.
void KELCAfrComponent::SetComponentName(const KELString &name) {
  _name = name;
  if (_ownView)
    _ownView->SetProperty("ComponentName", KELUnicodeString(name.View()));
}

void KELCAfrComponent::SetOrigin(const KELString &xmlFile, const KELString &templateName) {
  _xmlFile = xmlFile;
  _templateName = templateName;
}

KELSmartPtr<KELICAfrComponent> KELCAfrComponent::FindChild(const KELString &name) const {
  for (const auto &child : _children)
    if (child->_name == name)
      return KELSmartPtr<KELICAfrComponent>(child.Get());
  return {};
}

// Returns a copy that holds the children, so a caller may add or remove some while walking it.
std::vector<KELSmartPtr<KELICAfrComponent>> KELCAfrComponent::GetChildren() const {
  std::vector<KELSmartPtr<KELICAfrComponent>> children;
  for (const auto &child : _children)
    children.emplace_back(child.Get());
  return children;
}

// Makes, names and fills the child before linking it, so a refused property leaves this
// component's children as they were. `*child` is cleared first and therefore null after each
// failure.
HRESULT KELCAfrComponent::CreateChild(const KELString &className, const KELString &name,
                                      const KELAfrPropertyBundle *bundle, KELICAfrComponent **child) {
  if (child)
    *child = nullptr;
  KELString error;
  KELSmartPtr<KELCAfrComponent> made = CreateOfClass(className, error);
  if (!made)
    return E_FAIL;
  made->SetComponentName(name);
  // A component made around a model from a factory has its model already and gets an empty name
  // here. Among the built-in classes only KELCAfrTree has a default, KELAfrModelRoot.
  KELString modelClass = DefaultModelClass(className);
  if (!modelClass.IsEmpty()) {
    KELSmartPtr<KELBaseUnknown> model = KELObjectModel::Get().CreateInstance(modelClass.View());
    made->SetModel(dynamic_cast<KELAfrModelBase *>(model.Get()));
  }
  if (KELAfrModelBase *model = made->GetModel())
    model->SetName(name);
  if (bundle)
    for (const KELString &property : bundle->GetNames()) {
      KELSYPValue value;
      bundle->Get(property, value);
      HRESULT status = made->SetProperty(property, value);
      if (FAILED(status))
        return status;
    }
  HRESULT status = AddChild(made.Get());
  if (FAILED(status))
    return status;
  // Detach hands the caller a reference of its own, which the caller must release.
  if (child)
    *child = KELSmartPtr<KELICAfrComponent>(made.Get()).Detach();
  return S_OK;
}

HRESULT KELCAfrComponent::AddChild(KELICAfrComponent *child) {
  KELCAfrComponent *component = child ? child->GetImplementation() : nullptr;
  if (!component || component == this)
    return E_INVALIDARG;
  // Putting a component below one of its own descendants would close a ring, and the walks along
  // `_parent` would never end.
  for (KELCAfrComponent *ancestor = _parent; ancestor; ancestor = ancestor->_parent)
    if (ancestor == component)
      return E_INVALIDARG;
  // The former parent may hold the last reference, so the child is held until the new list has it.
  // Adding a child again to the same parent moves it to the end.
  KELSmartPtr<KELCAfrComponent> keep(component);
  if (component->_parent)
    component->_parent->RemoveChild(component);
  _children.push_back(keep);
  component->_parent = this;
  // Models join before views: appending to a model whose view is finalised already builds the
  // child's view into it, and RefreshView then only corrects what is left.
  component->AttachModelToAncestors();
  if (CurrentView())
    component->RefreshView();
  return S_OK;
}

HRESULT KELCAfrComponent::RemoveChild(KELICAfrComponent *child) {
  KELCAfrComponent *component = child ? child->GetImplementation() : nullptr;
  auto found = std::find_if(_children.begin(), _children.end(),
                            [component](const KELSmartPtr<KELCAfrComponent> &c) { return c.Get() == component; });
  if (!component || found == _children.end())
    return E_FAIL;
  // Erasing may drop the last other reference, while the child and its view are still needed
  // below.
  KELSmartPtr<KELCAfrComponent> keep = *found;
  _children.erase(found);
  keep->_parent = nullptr;
  // A child that shares this component's model shares its view, which
  // stays; the views of the child's own children leave it.
  bool sharesView = keep->_model && keep->_model.Get() == GetNearestModel();
  KELVidWidget *view = keep->CurrentView();
  if (view && !sharesView) {
    if (KELVidWidget *holder = view->GetParent())
      holder->RemoveChild(view);
  } else if (view) {
    for (auto &grandchild : keep->_children)
      if (KELVidWidget *inner = grandchild->CurrentView(); inner && inner->GetParent() == view)
        view->RemoveChild(inner);
  }
  return S_OK;
}

// The search starts with this component, so the answer may be itself; null means that no component
// up to the root has a model.
KELCAfrComponent *KELCAfrComponent::GetModelHolder() {
  for (KELCAfrComponent *component = this; component; component = component->_parent)
    if (component->_model)
      return component;
  return nullptr;
}

// Hangs this component's model under the nearest one above, unless it has a parent already. A
// component without a model passes the call down: if a window has a model, its form none and the
// form's item one, adding the form to the window appends the item's model to the window's.
void KELCAfrComponent::AttachModelToAncestors() {
  if (_model && _parent && !_model->GetParent())
    if (KELCAfrComponent *holder = _parent->GetModelHolder())
      holder->_model->Append(_model.Get());
  if (_model)
    return;
  for (auto &child : _children)
    child->AttachModelToAncestors();
}

KELAfrModelBase *KELCAfrComponent::GetNearestModel() const {
  for (const KELCAfrComponent *component = this; component; component = component->_parent)
    if (component->_model)
      return component->_model.Get();
  return nullptr;
}

void KELCAfrComponent::SetModel(KELAfrModelBase *model) {
  // Keeps the former model alive until it has been removed below, since `_model` lets go of it on
  // the next line.
  KELSmartPtr<KELAfrModelBase> former = _model;
  _model = model;
  if (former && former != model) {
    // The models of the children leave the former model; below, they join
    // the new one (or the nearest model above).
    for (auto &child : _children)
      if (child->_model && child->_model->GetParent() == former.Get())
        child->_model->Remove();
    former->Remove();
  }
  AttachModelToAncestors();
  // AttachModelToAncestors stops at a component that has a model, so the children need their own
  // calls to join the new one. With a null model they were already visited, and a model that found
  // its parent then is skipped.
  for (auto &child : _children)
    child->AttachModelToAncestors();
}

// Showing needs a full refresh, because refreshes from above pass over a component that is hidden
// in place. Hiding only switches off a view that exists and builds none.
void KELCAfrComponent::SetVisibility(bool visible) {
  _visible = visible;
  if (visible)
    RefreshView();
  else if (KELVidWidget *view = CurrentView())
    view->SetVisible(false);
}

// Looks up a template by component class and the "RepresentationType" property, "Undef" when that
// is not set. The view is unbound, as a component that needs its own view has no model to bind to.
KELSmartPtr<KELVidWidget> KELCAfrComponent::MakeOwnView() const {
  KELString type = "Undef";
  if (auto found = _properties.find("RepresentationType"); found != _properties.end())
    found->second.GetString(type);
  if (auto view =
          KELCAfrViewTemplateRegistry::Get().FindForComponent(*GetMetaObject(), _componentClass.View(), type.View()))
    return view->InstantiateUnbound(_name);
  auto plain = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(_name));
  // Its class, then the component's own properties (RefreshView).
  plain->ReserveProperties(1 + _properties.size());
  plain->SetProperty("Class", KELUnicodeString(_componentClass.View()));
  return plain;
}

// With a model, only the model's view counts and `_ownView` is ignored. Null until a view has been
// built.
KELVidWidget *KELCAfrComponent::CurrentView() const { return _model ? _model->GetModelView() : _ownView.Get(); }

// Builds the view if there is none, nests it, sets its visibility and then goes on to the
// children. The parent must come first, since each child takes its container from the parent's
// CurrentView.
void KELCAfrComponent::RefreshView() {
  KELVidWidget *container = _parent ? _parent->CurrentView() : nullptr;
  if (_model) {
    if (!_model->GetModelView())
      _model->GenericRepCreation(container);
  } else if (!_ownView) {
    _ownView = MakeOwnView();
    // Properties set before the view existed are copied now; later ones reach it from SetProperty.
    // Values of other kinds stay in the table only.
    for (const auto &[name, value] : _properties)
      if (value.IsText() || value.IsInt() || value.IsDouble())
        _ownView->SetProperty(name, value.ToText());
  }
  KELSmartPtr<KELVidWidget> view(CurrentView());
  if (!view)
    return;
  // A component that shares its parent's model (a template instance given
  // the item it shows) shares its view too: a view never goes inside itself.
  for (KELVidWidget *above = container; above; above = above->GetParent())
    if (above == view.Get())
      container = nullptr;
  // A view already in the right container is not moved, so repeated refreshes leave it where it
  // is.
  if (container && view->GetParent() != container) {
    if (KELVidWidget *former = view->GetParent())
      former->RemoveChild(view.Get());
    container->AddChild(view.Get());
  }
  const bool shown = IsShown();
  view->SetVisible(shown);
  DecorateView(*view);
  // A refresh walks only what is shown: a hidden child whose view is already
  // hidden in place stays as it is until it is shown, which refreshes it
  // (SetVisibility), and below what is hidden only the children that have
  // no view yet get one. A container of many hidden pages then costs no
  // more than its shown ones.
  // The children are taken first, held while they refresh (a refresh may
  // change the list); the few most components have need no block of their own.
  constexpr std::size_t kFewChildren = 4;
  // With six children to refresh, four go into `few` and two into `more`; the loops below then run
  // over 4 and 2, in the order of the list.
  std::array<KELSmartPtr<KELCAfrComponent>, kFewChildren> few;
  std::vector<KELSmartPtr<KELCAfrComponent>> more;
  std::size_t taken = 0;
  for (const auto &child : _children)
    if (shown ? !child->IsHiddenInPlace(view.Get()) : !child->CurrentView()) {
      if (taken < kFewChildren)
        few[taken] = child;
      else
        more.push_back(child);
      ++taken;
    }
  for (std::size_t i = 0; i < std::min(taken, kFewChildren); ++i)
    few[i]->RefreshView();
  for (auto &child : more)
    child->RefreshView();
}

// Both switches must be on, the component's and its model's, if it has one; either of them alone
// hides the view.
bool KELCAfrComponent::IsShown() const { return _visible && (!_model || _model->GetVisibility()); }

// True when a refresh has neither visibility nor place to correct: hidden, view built, view
// invisible and inside `container`. The test for `container` itself covers a child that shares its
// parent's view.
bool KELCAfrComponent::IsHiddenInPlace(const KELVidWidget *container) const {
  const KELVidWidget *own = CurrentView();
  return !IsShown() && own && !own->IsVisible() && (own == container || own->GetParent() == container);
}

// Walks a copy, because RemoveChild erases from `_children` and would invalidate a loop over the
// list itself.
void KELCAfrComponent::ClearContent() {
  std::vector<KELSmartPtr<KELCAfrComponent>> children = _children;
  for (auto &child : children)
    RemoveChild(child.Get());
}

// Replaces the view by a newly built one, which is how a changed representation type takes effect.
// S_FALSE means that there was no view to replace.
HRESULT KELCAfrComponent::ReloadForm() {
  KELSmartPtr<KELVidWidget> old(CurrentView());
  if (!old)
    return S_FALSE;
  // The holder has to let go of the old view first, or it would keep showing it beside the new
  // one.
  if (KELVidWidget *holder = old->GetParent())
    holder->RemoveChild(old.Get());
  if (_model)
    _model->GenericRepDeletion();
  else
    _ownView.Reset();
  RefreshView();
  return S_OK;
}

// Search order: the two names handled here, the model's described properties, then the component's
// own table. A model property therefore hides an own one of the same name. A name found nowhere
// gives E_FAIL and leaves `out` alone.
HRESULT KELCAfrComponent::GetProperty(const KELString &name, KELSYPValue &out) const {
  if (name == "Visible") {
    // The component's own flag, not the result of IsShown: it can read 1 while the model hides the
    // view.
    out = KELSYPValue::Int(_visible);
    return S_OK;
  }
  if (name == "PathComponent") {
    // Made anew for each read, so it keeps the names of that moment and does not follow a later
    // SetOrigin.
    auto origin = KELSmartPtr<KELAfrPathComponent>::Adopt(new KELAfrPathComponent(_name, _xmlFile, _templateName));
    out = KELSYPValue::Object(origin.Get());
    return S_OK;
  }
  if (auto introspectable = IntrospectionOf(_model.Get()); introspectable && introspectable->HasProperty(name))
    return introspectable->GetPropertyValue(name, out);
  auto found = _properties.find(name);
  if (found == _properties.end())
    return E_FAIL;
  out = found->second;
  return S_OK;
}

HRESULT KELCAfrComponent::SetProperty(const KELString &name, const KELSYPValue &value) {
  if (name == "Visible") {
    int flag = 0;
    if (!value.GetInt(flag))
      return E_INVALIDARG;
    SetVisibility(flag != 0);
    return S_OK;
  }
  if (auto introspectable = IntrospectionOf(_model.Get()); introspectable && introspectable->HasProperty(name)) {
    // A text given for a number or flag is read as one, as in the files.
    KELString type = introspectable->GetPropertyType(name);
    // Text for "Title", a KELUnicodeString, skips the conversion and is set as it is.
    KELUnicodeString text;
    if (value.IsText() && type != "KELString" && type != "KELUnicodeString" && KELSYPValue::IsTextType(type.View()) &&
        value.GetUnicode(text))
      return introspectable->SetPropertyFromText(name, text);
    return introspectable->SetPropertyValue(name, value);
  }
  // Stored whatever its kind, so GetProperty can return values that a view cannot show.
  _properties[name] = value;
  if (_ownView && (value.IsText() || value.IsInt() || value.IsDouble()))
    _ownView->SetProperty(name, value.ToText());
  int flag = 0;
  if (name == "EnableFlag" && _ownView && value.GetInt(flag))
    _ownView->SetEnabled(flag != 0);
  // Called last, so an override finds the table and the own view already up to date.
  OnOwnPropertyChanged(name);
  return S_OK;
}

// PrepareEvent may refuse the event, and its failure ends everything; then come the model's
// handlers and last the nearest controller, starting with this component. Just one controller is
// asked and its status is the result; S_FALSE means that none was found.
HRESULT KELCAfrComponent::FireEvent(const KELString &eventId, const KELListValKELString &itemIds,
                                    const KELSYPValue &value) {
  // A handler may remove this component from its parent, so it is held until the walk upwards is
  // over.
  KELSmartPtr<KELCAfrComponent> keep(this);
  KELCAfrComponentControllerArg arg(this, eventId);
  arg.SetItemsId(itemIds);
  arg.SetValue(value);
  HRESULT status = PrepareEvent(arg);
  if (FAILED(status))
    return status;
  RouteEventToModel(arg);
  for (KELCAfrComponent *component = this; component; component = component->_parent)
    if (KELSmartPtr<KELICAfrComponentController> controller = component->_controller)
      return controller->OnComponentEvent(&arg);
  return S_FALSE;
}

void KELCAfrComponent::RouteEventToModel(KELCAfrComponentControllerArg &arg) {
  if (!_model)
    return;
  KELSYPEventArgs args(this, arg.GetEventID(), arg.GetValue());
  args.SetItemIds(arg.GetItemsId());
  // Any status but S_FALSE, a failure included, counts as routed and keeps the model class's own
  // handler of that name from running too. The controller is asked in either case.
  if (_model->RouteViewEvent(arg.GetEventID(), args) != S_FALSE)
    return;
  auto introspectable = IntrospectionOf(_model.Get());
  if (introspectable && introspectable->GetMetaClass()->FindEventHandler(arg.GetEventID().View()))
    KELSYPEventHandler(_model.Get(), arg.GetEventID()).Invoke(args);
}

void KELCAfrComponent::WriteSnapshotOf(nlohmann::json &out, bool shownOnly,
                                       const SnapshotChildrenChoice *choose) const {
  WriteOwnKeys(out);
  WriteChildrenOf(out, shownOnly, choose);
}

void KELCAfrComponent::WriteOwnKeys(nlohmann::json &out) const {
  out["name"] = _name.Str();
  out["class"] = _componentClass.Str();
  out["implementation"] = GetClassName();
  out["visible"] = _visible;
  nlohmann::json &properties = out["properties"];
  properties = nlohmann::json::object();
  for (const auto &[name, value] : _properties)
    properties[name.Str()] = value.ToText().ConvertToUTF8();
  if (_model)
    WriteModelSnapshot(*_model, out["model"]);
  // Comes after the common keys so that an override can change them; WriteChildrenOf reads
  // "visible" back from the written entry, not from the field.
  WriteOwnSnapshot(out);
}

void KELCAfrComponent::WriteChildrenOf(nlohmann::json &out, bool shownOnly,
                                       const SnapshotChildrenChoice *choose) const {
  nlohmann::json &children = out["children"];
  // Set before the early return, so a hidden component has an empty array and not a null.
  children = nlohmann::json::array();
  // Hidden as written: a node a tree's filter hides is written hidden too.
  if (shownOnly && !out["visible"].get<bool>())
    return;
  for (const auto &child : _children) {
    nlohmann::json entry;
    child->WriteOwnKeys(entry);
    // The choice sees a child's own keys before any of its children are written, and is asked
    // about visible children only. LeftOut gives an empty array, Asked hands the choice on to the
    // next level, and Written writes what is below without asking again. A hidden child counts as
    // Written, but with `shownOnly` its own call still stops at the empty array.
    const SnapshotChildren answer =
        choose && entry["visible"].get<bool>() ? (*choose)(entry) : SnapshotChildren::Written;
    if (answer == SnapshotChildren::LeftOut)
      entry["children"] = nlohmann::json::array();
    else
      child->WriteChildrenOf(entry, shownOnly, answer == SnapshotChildren::Asked ? choose : nullptr);
    children.push_back(std::move(entry));
  }
}
