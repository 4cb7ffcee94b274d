//===- KELCAfrComponentPrototype.h - A class's build, kept to repeat -*- C++ -*-===//
#pragma once

#include "KELSYPMetaClass.h"
#include "KELSYPValue.h"
#include "KELString.h"

#include <memory>
#include <vector>

/// What the builder did to make one class of a component file, kept from
/// one of its builds so that each later instance is made from it: the same
/// components, models, names and property values in the same order, without
/// looking the classes up again, reading the property texts as their types
/// or asking the models' introspection. Only a class without conditions and
/// without catalog messages is kept this way: those can give another tree at
/// each instantiation.
struct KELCAfrComponentPrototype {
  /// One property as the builder set it.
  struct Property {
    KELString name;
    KELSYPValue value;                                      ///< read as the builder read it
    const KELSYPPropertyDescription *modelProperty = nullptr; ///< set for a property of the model
    bool initialVisibility = false;                         ///< "Visible" of the component
  };
  /// One element of the file: the component it makes and what it sets.
  struct Step {
    std::unique_ptr<Step> expanded; ///< the class the element names, made first
    KELString componentClass;       ///< else the component class (or model class) made
    KELString defaultModel;         ///< the model the class gets when the element names none
    KELString modelClass;           ///< the element's own model class
    KELString name;
    std::vector<Property> properties;
    std::vector<Step> children;
  };
  Step root;
};
