//===- KELCAfrComponentBuilder.h - Components from file templates -*- C++ -*-===//
#pragma once

#include "KELCAfrComponent.h"
#include "KELCAfrComponentFile.h"
#include "KELCAfrComponentPrototype.h"
#include "KELISYPIntrospectable.h"

#include <vector>

/// Makes the component tree of one class of a parsed component file:
/// expands classes that elements name, leaves out elements whose condition
/// does not hold, creates the models and sets the properties. The first
/// fault stops the build with a message naming the file, the line and the
/// name; the half-built tree is dropped.
class KELCAfrComponentBuilder {
public:
  explicit KELCAfrComponentBuilder(const KELCAfrComponentFile &file) : _file(file) {}

  /// The tree of class `className` (a class of the file, a component class
  /// or a model class); null with `error` filled on failure. With
  /// `prototype`, what the build did is kept there when the class may be
  /// made again from it (no conditions, no catalog messages); it is left
  /// empty otherwise.
  KELSmartPtr<KELCAfrComponent> Build(const KELString &className, KELString &error,
                                      std::unique_ptr<KELCAfrComponentPrototype> *prototype = nullptr);
  /// A new tree of class `className` made from `prototype`, as Build made
  /// the first; null when a step fails (Build then tells why).
  KELSmartPtr<KELCAfrComponent> Make(const KELCAfrComponentPrototype &prototype, const KELString &className);

  /// True when the element's condition (global variable, feature switch) holds.
  static bool ConditionHolds(const KELCAfrElementTemplate &element);

private:
  using Step = KELCAfrComponentPrototype::Step;
  /// Builds `element`; `step` (may be null) records what was done.
  KELSmartPtr<KELCAfrComponent> BuildElement(const KELCAfrElementTemplate &element, Step *step);
  KELSmartPtr<KELCAfrComponent> MakeComponent(const KELCAfrElementTemplate &element, Step *step);
  bool AttachModel(KELCAfrComponent &component, const KELString &modelClass, const KELCAfrElementTemplate &element);
  /// Sets one property on the model (through `introspectable`, which may be
  /// null) or on the component.
  bool ApplyProperty(KELCAfrComponent &component, KELISYPIntrospectable *introspectable,
                     const KELCAfrPropertyTemplate &property, Step *step);
  static KELSmartPtr<KELCAfrComponent> MakeStep(const Step &step);
  /// Gives `component` its origin and its models their catalog titles.
  void Finish(KELCAfrComponent &component, const KELString &className) const;
  KELSmartPtr<KELCAfrComponent> Fail(int line, const KELString &message);
  bool Refuse(int line, const KELString &message);

  const KELCAfrComponentFile &_file;
  KELString _error;
  int _built = 0;
  std::vector<KELString> _expanding; ///< the classes being expanded, outermost first
  bool _repeatable = true;           ///< no condition nor catalog message met
};
