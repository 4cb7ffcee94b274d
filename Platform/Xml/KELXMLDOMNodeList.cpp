//===- KELXMLDOMNodeList.cpp - An ordered list of nodes -------------------===//
#include "KELXMLDOMNodeList.h"

KELXMLDOMNode KELXMLDOMNodeList::Item(int index) const {
  if (index < 0 || index >= GetLength())
    return {};
  return KELXMLDOMNode(_owner, _nodes[static_cast<std::size_t>(index)]);
}
