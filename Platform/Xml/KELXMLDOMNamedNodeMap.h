//===- KELXMLDOMNamedNodeMap.h - The attributes of an element ----*- C++ -*-===//
#pragma once

#include "KELXMLDOMNode.h"

#include <vector>

/// The attributes of one element, by position (from 0, in document order) and
/// by name as written.
class KELXMLDOMNamedNodeMap {
public:
  KELXMLDOMNamedNodeMap() = default;

  int GetLength() const { return static_cast<int>(_attributes.size()); }
  /// The attribute at `index`, or the null node.
  KELXMLDOMNode Item(int index) const;
  /// The attribute called `name`, or the null node.
  KELXMLDOMNode GetNamedItem(const KELUnicodeString &name) const;

private:
  friend class KELXMLDOMNode;

  KELXMLDOMNamedNodeMap(std::shared_ptr<const pugi::xml_document> owner, pugi::xml_node_struct *element,
                        std::vector<pugi::xml_attribute_struct *> attributes)
      : _owner(std::move(owner)), _element(element), _attributes(std::move(attributes)) {}

  std::shared_ptr<const pugi::xml_document> _owner;
  pugi::xml_node_struct *_element = nullptr;
  std::vector<pugi::xml_attribute_struct *> _attributes;
};
