//===- KELAfrPathComponent.h - Where a component came from ------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELString.h"

/// The origin of an instantiated component, read through its "PathComponent"
/// property: its name, the component file and the class (template) it was
/// instantiated from. Instantiating the same file and class again makes a
/// twin of the component.
class KELAfrPathComponent : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELAfrPathComponent)
public:
  KELAfrPathComponent(KELString componentName, KELString xmlFile, KELString templateName)
      : _componentName(std::move(componentName)), _xmlFile(std::move(xmlFile)), _templateName(std::move(templateName)) {
  }

  const KELString &GetComponentName() const { return _componentName; }
  const KELString &GetXMLFile() const { return _xmlFile; }
  const KELString &GetTemplateName() const { return _templateName; }

private:
  KELString _componentName;
  KELString _xmlFile;
  KELString _templateName;
};
