//===- KELSYPMetaClass.cpp - Introspectable description of a class --------===//
#include "KELSYPMetaClass.h"

// Stores the properties and handlers a class adds itself and finds them by name with linear scans
// that climb the parent links. Own entries are searched before the parent's, so a class overrides
// an inherited entry by adding one of the same name.
void KELSYPMetaClass::AddProperty(KELSYPPropertyDescription property) {
  for (auto &existing : _properties)
    if (existing.name == property.name) {
      // Assigning in place keeps the entry's position in the listing order.
      existing = std::move(property);
      return;
    }
  // Growing the vector may move its elements, so pointers from FindProperty do not outlast an add;
  // finish filling a description before looking things up in it.
  _properties.push_back(std::move(property));
}

void KELSYPMetaClass::AddEventHandler(KELSYPEventHandlerDescription handler) {
  for (auto &existing : _handlers)
    if (existing.name == handler.name) {
      existing = std::move(handler);
      return;
    }
  _handlers.push_back(std::move(handler));
}

const KELSYPPropertyDescription *KELSYPMetaClass::FindProperty(std::string_view name) const {
  for (const KELSYPMetaClass *meta = this; meta; meta = meta->_parent)
    for (const auto &property : meta->_properties)
      if (property.name.View() == name)
        return &property;
  return nullptr;
}

const KELSYPEventHandlerDescription *KELSYPMetaClass::FindEventHandler(std::string_view name) const {
  for (const KELSYPMetaClass *meta = this; meta; meta = meta->_parent)
    for (const auto &handler : meta->_handlers)
      if (handler.name.View() == name)
        return &handler;
  return nullptr;
}

KELListValKELString KELSYPMetaClass::GetAllPropertyNames() const {
  KELListValKELString names;
  if (_parent)
    names = _parent->GetAllPropertyNames();
  // An overridden name keeps its ancestor's position: a parent with A, B and a class with B, C
  // give A, B, C.
  for (const auto &property : _properties)
    if (!names.Locate(property.name))
      names.Append(property.name);
  return names;
}

std::vector<const KELSYPPropertyDescription *> KELSYPMetaClass::GetPropertiesOfType(std::string_view typeName) const {
  std::vector<const KELSYPPropertyDescription *> found;
  for (const auto &property : _properties)
    if (property.typeName.View() == typeName)
      found.push_back(&property);
  return found;
}
