//===- KELXMLDOMNamedNodeMap.cpp - The attributes of an element -----------===//
#include "KELXMLDOMNamedNodeMap.h"

#include <pugixml.hpp>

#include <cstring>

// Wraps stored attribute pointers as nodes that share the document. The element goes with each one
// because an attribute's prefix is resolved from there.
KELXMLDOMNode KELXMLDOMNamedNodeMap::Item(int index) const {
  if (index < 0 || index >= GetLength())
    return {};
  return KELXMLDOMNode(_owner, _element, _attributes[static_cast<std::size_t>(index)]);
}

KELXMLDOMNode KELXMLDOMNamedNodeMap::GetNamedItem(const KELUnicodeString &name) const {
  // Whole names are compared, prefix included: "id" does not find "a:id".
  for (pugi::xml_attribute_struct *attribute : _attributes)
    if (std::strcmp(pugi::xml_attribute(attribute).name(), name.CStr()) == 0)
      return KELXMLDOMNode(_owner, _element, attribute);
  return {};
}
