//===- KELXMLDOMNode.cpp - A node of a parsed XML document ----------------===//
#include "KELXMLDOMNode.h"

#include "KELXMLDOMNamedNodeMap.h"
#include "KELXMLDOMNodeList.h"

#include <pugixml.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace {
// Reads a pugixml tree as DOM nodes. A handle holds a shared owner, a node pointer and, for an
// attribute, the attribute's pointer beside that of its element. Names are split at the colon, and
// a prefix is resolved at each call by walking from the element up through its ancestors'
// declarations, since no binding is stored. Searches and text gathering keep their own stack
// instead of recursing, so deep nesting does not use up the call stack. Nodes and lists made from
// a handle share its owner, which keeps the tree alive for them.
constexpr std::string_view XmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view XmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// "a:b" gives "a"; a name without a colon gives an empty view, which callers read as "no prefix".
// The result points into `name`.
std::string_view PrefixOf(std::string_view name) {
  auto colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

// Cuts at the first colon only, so "a:b:c" gives "b:c".
std::string_view LocalNameOf(std::string_view name) {
  auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

/// Whether the attribute `name` declares `prefix` (empty: the default namespace).
bool DeclaresPrefix(std::string_view name, std::string_view prefix) {
  constexpr std::string_view declaration = "xmlns";
  if (!name.starts_with(declaration))
    return false;
  name.remove_prefix(declaration.size());
  // With no prefix wanted, only the bare "xmlns" counts.
  if (prefix.empty())
    return name.empty();
  // For prefix "a", "xmlns:a" leaves ":a", whose size 2 is 1 + 1. "xmlns:ab" fails on the size,
  // and "xmlnsa" leaves "a", too short and without the colon.
  return name.size() == prefix.size() + 1 && name.front() == ':' && name.substr(1) == prefix;
}

/// The namespace bound to `prefix` (empty: the default namespace) in the
/// scope of `element`, or nothing when the prefix is not bound. The nearest
/// declaration counts; an element's first declaration of a prefix is its own.
std::optional<std::string_view> ResolvePrefix(pugi::xml_node element, std::string_view prefix) {
  // These two prefixes are bound without any declaration, so they are answered before the walk.
  if (prefix == "xml")
    return XmlNamespace;
  if (prefix == "xmlns")
    return XmlnsNamespace;
  // The walk ends at the document node, which is not an element.
  for (pugi::xml_node scope = element; scope.type() == pugi::node_element; scope = scope.parent())
    for (pugi::xml_attribute declared = scope.first_attribute(); declared; declared = declared.next_attribute()) {
      if (!DeclaresPrefix(declared.name(), prefix))
        continue;
      std::string_view uri = declared.value();
      // An empty value undoes an outer binding. Returning here, instead of walking on, keeps an
      // ancestor's declaration from applying again.
      if (uri.empty())
        return std::nullopt;
      return uri;
    }
  return std::nullopt;
}

// An element without a prefix takes the default namespace. An unbound prefix gives the same empty
// text as no namespace.
std::string_view NamespaceOfElement(pugi::xml_node element) {
  return ResolvePrefix(element, PrefixOf(element.name())).value_or(std::string_view());
}

std::string_view NamespaceOfAttribute(pugi::xml_node element, pugi::xml_attribute attribute) {
  std::string_view name = attribute.name();
  // The bare "xmlns" has no colon, so the prefix lookup below would not recognise it as a
  // declaration.
  if (name == "xmlns")
    return XmlnsNamespace;
  std::string_view prefix = PrefixOf(name);
  // Unlike an element, an attribute without a prefix does not take the default namespace.
  if (prefix.empty())
    return {};
  return ResolvePrefix(element, prefix).value_or(std::string_view());
}

bool IsAny(const KELUnicodeString &pattern) { return pattern.ConvertToUTF8() == "*"; }

/// The elements below `root` in document order that `matches` accepts.
template <typename Matches> std::vector<pugi::xml_node_struct *> ElementsBelow(pugi::xml_node root, Matches matches) {
  std::vector<pugi::xml_node_struct *> found;
  std::vector<pugi::xml_node> pending;
  // Children are pushed last to first so that the first is popped first. For a root holding a
  // (with child a1) and b, the stack takes b, a; popping a pushes a1, so the visits run a, a1, b.
  for (pugi::xml_node child = root.last_child(); child; child = child.previous_sibling())
    pending.push_back(child);
  while (!pending.empty()) {
    pugi::xml_node node = pending.back();
    pending.pop_back();
    if (node.type() != pugi::node_element)
      continue;
    if (matches(node))
      found.push_back(node.internal_object());
    // A matching element is searched too, so matches nested in it are found.
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
      pending.push_back(child);
  }
  return found;
}

KELUnicodeString Text(std::string_view utf8) { return KELUnicodeString(utf8); }
} // namespace

// Without a node, the owner and attribute are dropped as well. Navigation can thus pass on a null
// pointer and get a plain null node that does not keep the document alive.
KELXMLDOMNode::KELXMLDOMNode(std::shared_ptr<const pugi::xml_document> owner, pugi::xml_node_struct *node,
                             pugi::xml_attribute_struct *attribute)
    : _owner(node ? std::move(owner) : nullptr), _node(node), _attribute(node ? attribute : nullptr) {}

// Looks at the element's own name first, then at its attributes in order, and returns the first
// unbound prefix, or an empty text. A declaration such as xmlns:a passes, because "xmlns" itself
// resolves. The document builder rejects a document on a non-empty result.
std::string KELXMLDOMNode::UnboundPrefixOf(pugi::xml_node_struct *node) {
  pugi::xml_node element(node);
  std::string_view prefix = PrefixOf(element.name());
  if (!prefix.empty() && !ResolvePrefix(element, prefix))
    return std::string(prefix);
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    prefix = PrefixOf(attribute.name());
    if (!prefix.empty() && !ResolvePrefix(element, prefix))
      return std::string(prefix);
  }
  return {};
}

KELXMLDOMNodeType KELXMLDOMNode::GetNodeType() const {
  if (!_node)
    return KELXMLDOMNodeType::None;
  // Must come before the type switch: an attribute's `_node` is its element and would be reported
  // as one.
  if (_attribute)
    return KELXMLDOMNodeType::Attribute;
  switch (pugi::xml_node(_node).type()) {
  case pugi::node_document:
    return KELXMLDOMNodeType::Document;
  case pugi::node_element:
    return KELXMLDOMNodeType::Element;
  case pugi::node_pcdata:
    return KELXMLDOMNodeType::Text;
  case pugi::node_cdata:
    return KELXMLDOMNodeType::CData;
  case pugi::node_comment:
    return KELXMLDOMNodeType::Comment;
  case pugi::node_pi:
    return KELXMLDOMNodeType::ProcessingInstruction;
  // pugixml also has types without a counterpart here, such as the XML declaration.
  default:
    return KELXMLDOMNodeType::None;
  }
}

// An element gives its local name but an attribute its name as written: "a:b" reads as "b" for the
// one and "a:b" for the other. Other kinds give an empty view. The view points into the tree, so
// it must not outlive the document.
std::string_view KELXMLDOMNode::GetNodeNameView() const {
  if (_attribute)
    return pugi::xml_attribute(_attribute).name();
  return GetNodeType() == KELXMLDOMNodeType::Element ? LocalNameOf(pugi::xml_node(_node).name()) : std::string_view();
}

std::string_view KELXMLDOMNode::GetQualifiedNameView() const {
  if (_attribute)
    return pugi::xml_attribute(_attribute).name();
  return GetNodeType() == KELXMLDOMNodeType::Element ? std::string_view(pugi::xml_node(_node).name())
                                                     : std::string_view();
}

KELUnicodeString KELXMLDOMNode::GetNodeName() const { return Text(GetNodeNameView()); }

KELUnicodeString KELXMLDOMNode::GetQualifiedName() const { return Text(GetQualifiedNameView()); }

// Starts from the qualified name so that an attribute loses its prefix too, which GetNodeName
// leaves on.
KELUnicodeString KELXMLDOMNode::GetLocalName() const { return Text(LocalNameOf(GetQualifiedNameView())); }

KELUnicodeString KELXMLDOMNode::GetPrefix() const { return Text(PrefixOf(GetQualifiedNameView())); }

KELUnicodeString KELXMLDOMNode::GetNamespaceURI() const {
  // `_node` is the attribute's element, where the search for its prefix begins.
  if (_attribute)
    return Text(NamespaceOfAttribute(pugi::xml_node(_node), pugi::xml_attribute(_attribute)));
  if (GetNodeType() != KELXMLDOMNodeType::Element)
    return {};
  return Text(NamespaceOfElement(pugi::xml_node(_node)));
}

// Elements and documents have no value of their own and give an empty view; GetTextContent gathers
// the text below them.
std::string_view KELXMLDOMNode::GetNodeValueView() const {
  if (_attribute)
    return pugi::xml_attribute(_attribute).value();
  switch (GetNodeType()) {
  case KELXMLDOMNodeType::Text:
  case KELXMLDOMNodeType::CData:
  case KELXMLDOMNodeType::Comment:
  case KELXMLDOMNodeType::ProcessingInstruction:
    return pugi::xml_node(_node).value();
  default:
    return {};
  }
}

KELUnicodeString KELXMLDOMNode::GetNodeValue() const { return Text(GetNodeValueView()); }

KELUnicodeString KELXMLDOMNode::GetTextContent() const {
  KELXMLDOMNodeType type = GetNodeType();
  if (type != KELXMLDOMNodeType::Element && type != KELXMLDOMNodeType::Document)
    return GetNodeValue();
  std::string text;
  std::vector<pugi::xml_node> pending;
  for (pugi::xml_node child = pugi::xml_node(_node).last_child(); child; child = child.previous_sibling())
    pending.push_back(child);
  while (!pending.empty()) {
    pugi::xml_node node = pending.back();
    pending.pop_back();
    // Comments and processing instructions add nothing: <a>x<b>y</b><!--c-->z</a> gives "xyz".
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
      text += node.value();
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
      pending.push_back(child);
  }
  return Text(text);
}

KELXMLDOMNode KELXMLDOMNode::GetParentNode() const {
  // An attribute's `_node` is its element, so without this test the attribute would report the
  // element's parent as its own. The other navigation methods test for the same reason.
  if (!_node || _attribute)
    return {};
  // The root element's parent is the document node; the document node has none and gives the null
  // node.
  return KELXMLDOMNode(_owner, pugi::xml_node(_node).parent().internal_object());
}

KELXMLDOMNode KELXMLDOMNode::GetFirstChild() const {
  if (!_node || _attribute)
    return {};
  return KELXMLDOMNode(_owner, pugi::xml_node(_node).first_child().internal_object());
}

KELXMLDOMNode KELXMLDOMNode::GetLastChild() const {
  if (!_node || _attribute)
    return {};
  return KELXMLDOMNode(_owner, pugi::xml_node(_node).last_child().internal_object());
}

// Siblings of every kind count. The builder keeps blank text, so the node after an element may be
// just the whitespace between two tags.
KELXMLDOMNode KELXMLDOMNode::GetNextSibling() const {
  if (!_node || _attribute)
    return {};
  return KELXMLDOMNode(_owner, pugi::xml_node(_node).next_sibling().internal_object());
}

KELXMLDOMNode KELXMLDOMNode::GetPreviousSibling() const {
  if (!_node || _attribute)
    return {};
  return KELXMLDOMNode(_owner, pugi::xml_node(_node).previous_sibling().internal_object());
}

// Collects the direct children once, so the list can be indexed without walking the sibling chain
// again.
KELXMLDOMNodeList KELXMLDOMNode::GetChildNodes() const {
  if (!_node || _attribute)
    return {};
  std::vector<pugi::xml_node_struct *> children;
  for (pugi::xml_node child = pugi::xml_node(_node).first_child(); child; child = child.next_sibling())
    children.push_back(child.internal_object());
  return KELXMLDOMNodeList(_owner, std::move(children));
}

bool KELXMLDOMNode::HasAttributes() const {
  return GetNodeType() == KELXMLDOMNodeType::Element && pugi::xml_node(_node).first_attribute();
}

KELXMLDOMNamedNodeMap KELXMLDOMNode::GetAttributes() const {
  if (GetNodeType() != KELXMLDOMNodeType::Element)
    return {};
  std::vector<pugi::xml_attribute_struct *> attributes;
  for (pugi::xml_attribute attribute : pugi::xml_node(_node).attributes())
    attributes.push_back(attribute.internal_object());
  return KELXMLDOMNamedNodeMap(_owner, _node, std::move(attributes));
}

bool KELXMLDOMNode::HasAttribute(const KELUnicodeString &name) const {
  return GetNodeType() == KELXMLDOMNodeType::Element && pugi::xml_node(_node).attribute(name.CStr());
}

KELUnicodeString KELXMLDOMNode::GetAttribute(const KELUnicodeString &name) const {
  if (GetNodeType() != KELXMLDOMNodeType::Element)
    return {};
  // A missing attribute and one with an empty value both give an empty text; HasAttribute tells
  // them apart.
  return Text(pugi::xml_node(_node).attribute(name.CStr()).value());
}

// Searches below this node only, so an element never finds itself. Names are compared as written:
// "b" does not match <a:b>, which GetElementsByTagNameNS can find by its local name.
KELXMLDOMNodeList KELXMLDOMNode::GetElementsByTagName(const KELUnicodeString &name) const {
  KELXMLDOMNodeType type = GetNodeType();
  if (type != KELXMLDOMNodeType::Element && type != KELXMLDOMNodeType::Document)
    return {};
  bool any = IsAny(name);
  const std::string &wanted = name.ConvertToUTF8();
  return KELXMLDOMNodeList(_owner, ElementsBelow(pugi::xml_node(_node), [&](pugi::xml_node element) {
                             return any || wanted == element.name();
                           }));
}

KELXMLDOMNodeList KELXMLDOMNode::GetElementsByTagNameNS(const KELUnicodeString &namespaceURI,
                                                        const KELUnicodeString &localName) const {
  KELXMLDOMNodeType type = GetNodeType();
  if (type != KELXMLDOMNodeType::Element && type != KELXMLDOMNodeType::Document)
    return {};
  bool anyNamespace = IsAny(namespaceURI);
  bool anyName = IsAny(localName);
  const std::string &wantedNamespace = namespaceURI.ConvertToUTF8();
  const std::string &wantedName = localName.ConvertToUTF8();
  return KELXMLDOMNodeList(_owner, ElementsBelow(pugi::xml_node(_node), [&](pugi::xml_node element) {
                             // The name is compared first because finding the namespace may walk
                             // all ancestors. An empty `namespaceURI` matches elements in no
                             // namespace, while "*" matches any.
                             return (anyName || LocalNameOf(element.name()) == wantedName) &&
                                    (anyNamespace || NamespaceOfElement(element) == wantedNamespace);
                           }));
}
