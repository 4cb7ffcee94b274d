//===- KELCAfrElementTemplate.h - One element of a component file -*- C++ -*-===//
#pragma once

#include "KELCAfrMessageReference.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <vector>

/// One property of an element, as written in the file.
struct KELCAfrPropertyTemplate {
  KELString name;
  KELUnicodeString value;
  bool onComponent = false;        ///< Target="Component": the component's own property, not the model's
  KELCAfrMessageReference message; ///< Msg="Catalog.Key": the value is that message's text
  int line = 0;
};

/// One element of a component file, kept after parsing so that a file is
/// read once and instantiated many times: its component class, name,
/// optional model class, condition, properties and children.
struct KELCAfrElementTemplate {
  KELString componentClass;
  KELString name;
  KELString modelClass;
  KELString ifVariable;    ///< included only when this global variable ...
  KELString ifSwitch;      ///< ... and this feature switch ("1" on, "0" off) ...
  KELString ifValue = "1"; ///< ... hold this value
  int line = 0;
  std::vector<KELCAfrPropertyTemplate> properties;
  std::vector<KELCAfrElementTemplate> children;
};
