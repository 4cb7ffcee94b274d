//===- KELXMLDOMNode.h - A node of a parsed XML document ---------*- C++ -*-===//
#pragma once

#include "KELUnicodeString.h"

#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
struct xml_node_struct;
struct xml_attribute_struct;
} // namespace pugi

class KELXMLDOMNodeList;
class KELXMLDOMNamedNodeMap;

/// The kinds of node of a document.
enum class KELXMLDOMNodeType {
  None,
  Document,
  Element,
  Attribute,
  Text,
  CData,
  Comment,
  ProcessingInstruction,
};

/// A node of a parsed document: a small handle that keeps its document
/// alive. A default-made handle is the null node; every operation on it, and
/// every step that leads nowhere, gives a null node, an empty list or an
/// empty text.
///
/// Names: an element's name is its local name, without namespace prefix; an
/// attribute's name is the name as written ("xmlns:s", "Name"); every other
/// node has an empty name. Namespaces are resolved through the "xmlns" and
/// "xmlns:prefix" declarations in scope, the default namespace included; an
/// unprefixed attribute has no namespace.
class KELXMLDOMNode {
public:
  KELXMLDOMNode() = default;

  bool IsNull() const { return _node == nullptr; }
  explicit operator bool() const { return !IsNull(); }
  KELXMLDOMNodeType GetNodeType() const;

  KELUnicodeString GetNodeName() const;
  /// GetNodeName read in place, without a copy: the text stays valid as long
  /// as a handle of the document lives. Names are compared through it.
  std::string_view GetNodeNameView() const;
  /// The name as written, with its prefix; empty for nodes without a name.
  KELUnicodeString GetQualifiedName() const;
  /// GetQualifiedName read in place; see GetNodeNameView.
  std::string_view GetQualifiedNameView() const;
  KELUnicodeString GetLocalName() const;
  KELUnicodeString GetPrefix() const;
  /// The namespace of an element or attribute; empty when it has none.
  KELUnicodeString GetNamespaceURI() const;

  /// The text of a text, CDATA, comment or processing-instruction node, or
  /// the value of an attribute; empty for elements and the document.
  KELUnicodeString GetNodeValue() const;
  /// GetNodeValue read in place; see GetNodeNameView.
  std::string_view GetNodeValueView() const;
  /// The text and CDATA below the node, in document order.
  KELUnicodeString GetTextContent() const;

  KELXMLDOMNode GetParentNode() const;
  KELXMLDOMNode GetFirstChild() const;
  KELXMLDOMNode GetLastChild() const;
  KELXMLDOMNode GetNextSibling() const;
  KELXMLDOMNode GetPreviousSibling() const;
  KELXMLDOMNodeList GetChildNodes() const;

  bool HasAttributes() const;
  /// The attributes of an element, in document order.
  KELXMLDOMNamedNodeMap GetAttributes() const;
  bool HasAttribute(const KELUnicodeString &name) const;
  /// The value of the attribute `name` (as written), or an empty text.
  KELUnicodeString GetAttribute(const KELUnicodeString &name) const;

  /// The elements below this node, in document order, whose name as written
  /// is `name`; "*" gives all of them.
  KELXMLDOMNodeList GetElementsByTagName(const KELUnicodeString &name) const;
  /// The elements below this node, in document order, in the namespace
  /// `namespaceURI` (empty: no namespace) with the local name `localName`;
  /// "*" stands for any namespace or any local name.
  KELXMLDOMNodeList GetElementsByTagNameNS(const KELUnicodeString &namespaceURI,
                                           const KELUnicodeString &localName) const;

  bool operator==(const KELXMLDOMNode &other) const { return _node == other._node && _attribute == other._attribute; }

private:
  friend class KELXMLDOMDocument;
  friend class KELXMLDOMDocumentBuilder;
  friend class KELXMLDOMNodeList;
  friend class KELXMLDOMNamedNodeMap;

  KELXMLDOMNode(std::shared_ptr<const pugi::xml_document> owner, pugi::xml_node_struct *node,
                pugi::xml_attribute_struct *attribute = nullptr);

  /// The first prefix used by the element's name or attributes that no
  /// declaration in scope binds, or an empty text.
  static std::string UnboundPrefixOf(pugi::xml_node_struct *element);

  std::shared_ptr<const pugi::xml_document> _owner;
  pugi::xml_node_struct *_node = nullptr;
  pugi::xml_attribute_struct *_attribute = nullptr;
};
