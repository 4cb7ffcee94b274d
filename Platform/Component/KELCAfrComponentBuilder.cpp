//===- KELCAfrComponentBuilder.cpp - Components from file templates -------===//
#include "KELCAfrComponentBuilder.h"

#include "KELCAfrVariablesServices.h"
#include "KELISYPIntrospectable.h"
#include "KELObjectModel.h"
#include "KELPlatformQueries.h"

#include <algorithm>
#include <optional>

namespace {
// One instantiation makes at most this many components, so that classes
// that expand into each other several times cannot grow without bound.
constexpr int kMaxComponents = 20000;

KELString Quoted(const KELString &text) { return "\"" + text + "\""; }

// The cast keeps a null model null, and ApplyProperty takes a null result as a model that has none
// of the properties asked for.
KELSmartPtr<KELISYPIntrospectable> IntrospectionOf(KELAfrModelBase *model) {
  return KELQueryInterface<KELISYPIntrospectable>(static_cast<KELSYPObject *>(model));
}

// A component's own property written in a file: a whole number is kept as
// an int (flags), anything else as text.
KELSYPValue OwnValue(const KELUnicodeString &text) {
  KELSYPValue number;
  // The int reading comes first because any text could be kept as text, which would hide the
  // numbers.
  if (KELSYPValue::FromText("int", text, number))
    return number;
  return KELSYPValue::Unicode(text);
}
// The topmost models of a built component give their titles, and those of
// the models below them, from their catalogs.
void LocaliseTitles(const KELCAfrComponent &component) {
  // The walk stops at the first model on each branch and passes through components without one, so
  // a plain container still gets the models inside it localised.
  if (KELAfrModelBase *model = component.GetModel()) {
    model->LocaliseTitles(KELString());
    return;
  }
  for (const KELSmartPtr<KELCAfrComponent> &child : component.Children())
    LocaliseTitles(*child);
}

// A new model of `modelClass`, or null when the object model makes none of that kind.
KELSmartPtr<KELAfrModelBase> NewModel(const KELString &modelClass) {
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance(modelClass.View());
  // The returned pointer takes its own reference before `made` releases its one. A failed creation
  // and an object of another kind both give null, since the cast of a null pointer is null.
  return KELSmartPtr<KELAfrModelBase>(dynamic_cast<KELAfrModelBase *>(made.Get()));
}
} // namespace

// Both conditions are compared with the same `ifValue`, and both must hold when both are written.
// With `ifValue` "1", a variable reading "1" and a switch that is off ("0"), the first test passes
// and the second returns false. An element with neither condition is kept.
bool KELCAfrComponentBuilder::ConditionHolds(const KELCAfrElementTemplate &element) {
  if (!element.ifVariable.IsEmpty()) {
    // The variables hold "0" or "1"; one not created yet reads as "0".
    KELString value = "0";
    KELCAfrVariablesServices::GetGlobalVariable(element.ifVariable, value);
    if (value != element.ifValue)
      return false;
  }
  if (!element.ifSwitch.IsEmpty()) {
    KELString state = IsNewRecordVersion(element.ifSwitch.ConvertToChar(), 1) ? "1" : "0";
    if (state != element.ifValue)
      return false;
  }
  return true;
}

KELSmartPtr<KELCAfrComponent> KELCAfrComponentBuilder::Fail(int line, const KELString &message) {
  if (_error.IsEmpty())
    _error = KELString(_file.GetPath()) + (line > 0 ? KELString::Format(":%d", line) : KELString()) + ": " + message;
  return {};
}

bool KELCAfrComponentBuilder::Refuse(int line, const KELString &message) {
  Fail(line, message);
  return false;
}

KELSmartPtr<KELCAfrComponent> KELCAfrComponentBuilder::Build(const KELString &className, KELString &error,
                                                             std::unique_ptr<KELCAfrComponentPrototype> *prototype) {
  // The state of an earlier build is reset here, so one builder can make several classes in turn.
  _error = KELString();
  _built = 0;
  _repeatable = true;
  auto recorded = prototype ? std::make_unique<KELCAfrComponentPrototype>() : nullptr;
  Step *root = recorded ? &recorded->root : nullptr;
  KELSmartPtr<KELCAfrComponent> component;
  if (const KELCAfrElementTemplate *element = _file.FindClass(className)) {
    // The class itself counts as being expanded from the start, so an element of the same name
    // inside it goes to CreateOfClass instead of recursing.
    _expanding.assign(1, className);
    component = BuildElement(*element, root);
    // A child that comes back null without an error is simply skipped by its parent, but a root
    // has no parent to go on without it, so here it becomes an error.
    if (!component && _error.IsEmpty())
      Fail(element->line, "the root component of class " + Quoted(className) + " is left out by its condition");
  } else {
    // A name the file does not declare is wrapped in an otherwise unwritten element, so that
    // component and model classes take the same path as the classes of the file.
    KELCAfrElementTemplate plain;
    plain.componentClass = className;
    component = BuildElement(plain, root);
  }
  if (component)
    Finish(*component, className);
  // The caller's pointer is overwritten in every case: a failed or unrepeatable build clears a
  // prototype it may have held before.
  if (prototype)
    *prototype = component && _repeatable ? std::move(recorded) : nullptr;
  error = _error;
  return component;
}

// Runs once the whole tree stands, because the titles are given by walking down through the
// children. Build and Make share it, so both kinds of tree end up with the same origin and titles.
void KELCAfrComponentBuilder::Finish(KELCAfrComponent &component, const KELString &className) const {
  component.SetOrigin(_file.GetPath(), className);
  LocaliseTitles(component);
}

KELSmartPtr<KELCAfrComponent> KELCAfrComponentBuilder::Make(const KELCAfrComponentPrototype &prototype,
                                                            const KELString &className) {
  KELSmartPtr<KELCAfrComponent> component = MakeStep(prototype.root);
  if (component)
    Finish(*component, className);
  return component;
}

// The builder's steps again, from what they found the first time.
KELSmartPtr<KELCAfrComponent> KELCAfrComponentBuilder::MakeStep(const Step &step) {
  KELSmartPtr<KELCAfrComponent> component;
  // The root of the expanded class is made first, and the naming element's own name, properties
  // and children are then put on that same component, as BuildElement does after MakeComponent.
  if (step.expanded) {
    component = MakeStep(*step.expanded);
  } else {
    KELString reason;
    component = KELCAfrComponent::CreateOfClass(step.componentClass, reason);
  }
  if (!component)
    return {};
  // At most one of the two is set in a recorded step, since MakeComponent attaches a default model
  // only when the element names no model class.
  for (const KELString *modelClass : {&step.defaultModel, &step.modelClass})
    if (!modelClass->IsEmpty()) {
      KELSmartPtr<KELAfrModelBase> model = NewModel(*modelClass);
      if (!model)
        return {};
      component->SetModel(model.Get());
    }
  if (!step.name.IsEmpty()) {
    component->SetComponentName(step.name);
    if (KELAfrModelBase *model = component->GetModel(); model && model->GetName().IsEmpty())
      model->SetName(step.name);
  }
  for (const KELCAfrComponentPrototype::Property &property : step.properties) {
    HRESULT status = S_OK;
    // The three branches mirror those of ApplyProperty and must stay in step with it: visibility
    // without building views, a model property through its recorded setter with the value already
    // parsed, and a component property by name.
    if (property.initialVisibility) {
      int visible = 0;
      property.value.GetInt(visible);
      component->SetInitialVisibility(visible != 0);
    } else if (property.modelProperty) {
      KELAfrModelBase *model = component->GetModel();
      status = model ? property.modelProperty->setter(model, property.value) : E_FAIL;
    } else {
      status = component->SetProperty(property.name, property.value);
    }
    if (FAILED(status))
      return {};
  }
  for (const Step &childStep : step.children) {
    KELSmartPtr<KELCAfrComponent> child = MakeStep(childStep);
    if (!child)
      return {};
    component->AddChild(child.Get());
  }
  return component;
}

// The component comes either from expanding a class of the file or from CreateOfClass. In both
// cases BuildElement then adds what the element itself says.
KELSmartPtr<KELCAfrComponent> KELCAfrComponentBuilder::MakeComponent(const KELCAfrElementTemplate &element,
                                                                     Step *step) {
  // An element names a class of the file unless that class is being
  // expanded already: a class declared under the name of a component class
  // ("KELCAfrWindowDialog") uses the component class inside its own
  // declaration, and classes cannot expand into each other endlessly.
  const KELCAfrElementTemplate *expanded = _file.FindClass(element.componentClass);
  if (expanded && std::find(_expanding.begin(), _expanding.end(), element.componentClass) == _expanding.end()) {
    // The push and pop bracket the expansion, and the pop also runs when it fails. If class A
    // holds a B and B holds an A, the list is A, B at the inner A, which is therefore created by
    // CreateOfClass.
    _expanding.push_back(element.componentClass);
    if (step)
      step->expanded = std::make_unique<Step>();
    KELSmartPtr<KELCAfrComponent> component = BuildElement(*expanded, step ? step->expanded.get() : nullptr);
    _expanding.pop_back();
    return component;
  }
  KELString reason;
  KELSmartPtr<KELCAfrComponent> component = KELCAfrComponent::CreateOfClass(element.componentClass, reason);
  if (!component)
    return Fail(element.line, reason);
  if (step)
    step->componentClass = element.componentClass;
  KELString modelClass = KELCAfrComponent::DefaultModelClass(element.componentClass);
  // The default is only for a component that has no model yet and whose element names none; a
  // model class written in the file is attached later by BuildElement.
  if (!component->GetModel() && element.modelClass.IsEmpty() && !modelClass.IsEmpty()) {
    if (!AttachModel(*component, modelClass, element))
      return {};
    if (step)
      step->defaultModel = modelClass;
  }
  return component;
}

// The order matters: the model must be in place before the name and the properties, which are
// partly passed on to it, and the children come last. A null result with `_error` empty makes the
// parent skip this element; with `_error` filled it stops the whole build.
KELSmartPtr<KELCAfrComponent> KELCAfrComponentBuilder::BuildElement(const KELCAfrElementTemplate &element, Step *step) {
  // A condition may leave the element out at another instantiation.
  if (!element.ifVariable.IsEmpty() || !element.ifSwitch.IsEmpty())
    _repeatable = false;
  if (!ConditionHolds(element))
    return {};
  // Elements left out by their condition are not counted. An element naming a class of the file
  // counts twice, once for itself and once for that class's root. The 20000th passes and the
  // 20001st fails.
  if (++_built > kMaxComponents)
    return Fail(element.line, "the class makes more than " + KELString::Format("%d", kMaxComponents) + " components");
  KELSmartPtr<KELCAfrComponent> component = MakeComponent(element, step);
  if (!component)
    return {};
  if (!element.modelClass.IsEmpty()) {
    if (!AttachModel(*component, element.modelClass, element))
      return {};
    if (step)
      step->modelClass = element.modelClass;
  }
  if (!element.name.IsEmpty()) {
    component->SetComponentName(element.name);
    // A model that already has a name keeps it. If the root of an expanded class is named "A" and
    // the element using it "B", an unnamed model is called "A" by the inner call, and the outer
    // call then renames only the component to "B".
    if (KELAfrModelBase *model = component->GetModel(); model && model->GetName().IsEmpty())
      model->SetName(element.name);
    if (step)
      step->name = element.name;
  }
  // Asked for once, after the last step that can replace the model, and shared by all the
  // properties of the element.
  KELSmartPtr<KELISYPIntrospectable> introspectable = IntrospectionOf(component->GetModel());
  for (const KELCAfrPropertyTemplate &property : element.properties)
    if (!ApplyProperty(*component, introspectable.Get(), property, step))
      return {};
  for (const KELCAfrElementTemplate &childElement : element.children) {
    // The pointer into `step->children` stays valid while the child is built, because the
    // recursion appends only to the child's own list. It must not be used after the next sibling
    // is added, which may move the steps.
    Step *childStep = step ? &step->children.emplace_back() : nullptr;
    KELSmartPtr<KELCAfrComponent> child = BuildElement(childElement, childStep);
    if (!child && !_error.IsEmpty())
      return {};
    if (child)
      component->AddChild(child.Get());
    else if (step)
      step->children.pop_back();
  }
  return component;
}

bool KELCAfrComponentBuilder::AttachModel(KELCAfrComponent &component, const KELString &modelClass,
                                          const KELCAfrElementTemplate &element) {
  KELObjectModel &objects = KELObjectModel::Get();
  // Testing for the factory first lets an unknown class and a class of the wrong kind be reported
  // with different messages.
  if (!objects.HasFactory(modelClass.View()))
    return Refuse(element.line, "unknown model class " + Quoted(modelClass));
  KELSmartPtr<KELBaseUnknown> made = objects.CreateInstance(modelClass.View());
  auto *model = dynamic_cast<KELAfrModelBase *>(made.Get());
  if (!model)
    return Refuse(element.line, "class " + Quoted(modelClass) + " is not a model class");
  component.SetModel(model);
  return true;
}

// Properties go to the model unless there is none, the file targets the component, or the name is
// "Visible". They are recorded in the order written, so that a later value for the same name also
// wins when the prototype is replayed.
bool KELCAfrComponentBuilder::ApplyProperty(KELCAfrComponent &component, KELISYPIntrospectable *introspectable,
                                            const KELCAfrPropertyTemplate &written, Step *step) {
  // A property naming a catalog message is set to the message's text in the
  // user-interface language, looked up each time the file is instantiated.
  // Only such a property is copied, to hold its text; the others are used as read.
  std::optional<KELCAfrPropertyTemplate> resolved;
  if (!written.message.IsEmpty()) {
    _repeatable = false;
    resolved = written;
    // The component's name goes into the lookup, which is why BuildElement sets the name before
    // the properties.
    resolved->value = written.message.Resolve(written.value, component.GetComponentName());
  }
  const KELCAfrPropertyTemplate &property = resolved ? *resolved : written;
  KELAfrModelBase *model = component.GetModel();
  if (!model || property.onComponent || property.name == "Visible") {
    if (property.name == "Visible") {
      KELSYPValue flag;
      if (!KELSYPValue::FromText("bool", property.value, flag))
        return Refuse(property.line,
                      "value " + Quoted(property.value.ConvertToChar()) + " of property \"Visible\" is not a \"bool\"");
      int visible = 0;
      flag.GetInt(visible);
      component.SetInitialVisibility(visible != 0);
      if (step)
        step->properties.push_back({property.name, flag, nullptr, true});
      return true;
    }
    KELSYPValue value = OwnValue(property.value);
    if (FAILED(component.SetProperty(property.name, value)))
      return false;
    if (step)
      step->properties.push_back({property.name, std::move(value)});
    return true;
  }
  // A model without introspection is refused in the same way as an unknown property name.
  if (!introspectable || !introspectable->HasProperty(property.name))
    return Refuse(property.line,
                  "model class " + Quoted(model->GetClassName()) + " has no property " + Quoted(property.name));
  HRESULT status = introspectable->SetPropertyFromText(property.name, property.value);
  if (status == E_INVALIDARG)
    return Refuse(property.line, "value " + Quoted(property.value.ConvertToChar()) + " of property " +
                                     Quoted(property.name) + " is not a " +
                                     Quoted(introspectable->GetPropertyType(property.name)));
  if (status == E_ACCESSDENIED)
    return Refuse(property.line, "property " + Quoted(property.name) + " of model class " +
                                     Quoted(model->GetClassName()) + " is read only");
  if (FAILED(status))
    return Refuse(property.line,
                  "property " + Quoted(property.name) + " cannot be set to " + Quoted(property.value.ConvertToChar()));
  if (step) {
    // Kept as the adapter read it, with the description whose setter took it.
    const KELSYPPropertyDescription *description = introspectable->GetMetaClass()->FindProperty(property.name.View());
    KELSYPValue value;
    // The property is already set at this point. If its value cannot be recorded, this build still
    // succeeds, and only the prototype is given up.
    if (description && KELSYPValue::FromText(description->typeName.View(), property.value, value))
      step->properties.push_back({property.name, std::move(value), description});
    else
      _repeatable = false;
  }
  return true;
}
