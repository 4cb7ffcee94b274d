//===- KELXMLDOMNodeList.h - An ordered list of nodes ------------*- C++ -*-===//
#pragma once

#include "KELXMLDOMNode.h"

#include <vector>

/// An ordered list of nodes of one document, positions from 0 as in every
/// DOM list. Documents are not changed after parsing, so a list never goes stale.
class KELXMLDOMNodeList {
public:
  KELXMLDOMNodeList() = default;

  int GetLength() const { return static_cast<int>(_nodes.size()); }
  /// The node at `index`, or the null node when there is none.
  KELXMLDOMNode Item(int index) const;

private:
  friend class KELXMLDOMNode;

  KELXMLDOMNodeList(std::shared_ptr<const pugi::xml_document> owner, std::vector<pugi::xml_node_struct *> nodes)
      : _owner(std::move(owner)), _nodes(std::move(nodes)) {}

  std::shared_ptr<const pugi::xml_document> _owner;
  std::vector<pugi::xml_node_struct *> _nodes;
};
