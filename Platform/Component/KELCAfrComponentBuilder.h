//===- KELCAfrComponentBuilder.h - Components from file templates -*- C++ -*-===//
#pragma once

#include "KELCAfrComponent.h"
#include "KELCAfrComponentFile.h"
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
  /// or a model class); null with `error` filled on failure.
  KELSmartPtr<KELCAfrComponent> Build(const KELString &className, KELString &error);

  /// True when the element's condition (global variable, feature switch) holds.
  static bool ConditionHolds(const KELCAfrElementTemplate &element);

private:
  KELSmartPtr<KELCAfrComponent> BuildElement(const KELCAfrElementTemplate &element);
  KELSmartPtr<KELCAfrComponent> MakeComponent(const KELCAfrElementTemplate &element);
  bool AttachModel(KELCAfrComponent &component, const KELString &modelClass, const KELCAfrElementTemplate &element);
  /// Sets one property on the model (through `introspectable`, which may be
  /// null) or on the component.
  bool ApplyProperty(KELCAfrComponent &component, KELISYPIntrospectable *introspectable,
                     const KELCAfrPropertyTemplate &property);
  KELSmartPtr<KELCAfrComponent> Fail(int line, const KELString &message);
  bool Refuse(int line, const KELString &message);

  const KELCAfrComponentFile &_file;
  KELString _error;
  int _built = 0;
  std::vector<KELString> _expanding; ///< the classes being expanded, outermost first
};
