//===- KELXMLDOMDocument.h - A parsed XML document ---------------*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELXMLDOMNode.h"
#include "KELXMLDOMNodeList.h"

#include <memory>

/// A parsed document, made by KELXMLDOMDocumentBuilder. A handle: copies
/// share the document, which lives as long as a copy, node or list of it. A
/// default-made handle is the null document, whose lookups give nothing.
class KELXMLDOMDocument {
public:
  KELXMLDOMDocument() = default;

  bool IsNull() const { return _document == nullptr; }
  explicit operator bool() const { return !IsNull(); }

  /// The file (or source name) it was parsed from.
  const KELString &GetSourceName() const { return _sourceName; }

  /// The document node: its children are the root element and the comments
  /// and processing instructions around it.
  KELXMLDOMNode GetDocumentNode() const;
  KELXMLDOMNode GetDocumentElement() const;
  /// Every element of the document, the root included; see KELXMLDOMNode.
  KELXMLDOMNodeList GetElementsByTagName(const KELUnicodeString &name) const;
  KELXMLDOMNodeList GetElementsByTagNameNS(const KELUnicodeString &namespaceURI,
                                           const KELUnicodeString &localName) const;

private:
  friend class KELXMLDOMDocumentBuilder;

  KELXMLDOMDocument(std::shared_ptr<const pugi::xml_document> document, KELString sourceName)
      : _document(std::move(document)), _sourceName(std::move(sourceName)) {}

  std::shared_ptr<const pugi::xml_document> _document;
  KELString _sourceName;
};
