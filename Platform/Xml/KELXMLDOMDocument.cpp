//===- KELXMLDOMDocument.cpp - A parsed XML document ----------------------===//
#include "KELXMLDOMDocument.h"

#include <pugixml.hpp>

// Turns the shared tree into node handles and starts both tag searches at the document node, not
// at the root element, because a search covers only what lies below its start and would otherwise
// miss the root. A null handle gives a null node, whose searches return empty lists.
KELXMLDOMNode KELXMLDOMDocument::GetDocumentNode() const {
  if (!_document)
    return {};
  return KELXMLDOMNode(_document, _document->internal_object());
}

KELXMLDOMNode KELXMLDOMDocument::GetDocumentElement() const {
  if (!_document)
    return {};
  return KELXMLDOMNode(_document, _document->document_element().internal_object());
}

KELXMLDOMNodeList KELXMLDOMDocument::GetElementsByTagName(const KELUnicodeString &name) const {
  return GetDocumentNode().GetElementsByTagName(name);
}

KELXMLDOMNodeList KELXMLDOMDocument::GetElementsByTagNameNS(const KELUnicodeString &namespaceURI,
                                                            const KELUnicodeString &localName) const {
  return GetDocumentNode().GetElementsByTagNameNS(namespaceURI, localName);
}
