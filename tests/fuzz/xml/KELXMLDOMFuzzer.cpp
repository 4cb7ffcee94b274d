//===- KELXMLDOMFuzzer.cpp - Fuzzes the XML document builder --------------===//
#include "KELXMLDOMDocumentBuilder.h"
#include "KELXMLDOMNamedNodeMap.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {
/// Walks the tree, checking that parents and children agree; returns the
/// number of elements met.
int CountElements(const KELXMLDOMNode &root) {
  int elements = 0;
  // Nodes still to visit wait on this heap stack rather than in recursive calls, so deep nesting
  // in the input cannot exhaust the call stack of the walk.
  std::vector<KELXMLDOMNode> pending{root};
  while (!pending.empty()) {
    KELXMLDOMNode node = pending.back();
    pending.pop_back();
    if (node.GetNodeType() == KELXMLDOMNodeType::Element) {
      ++elements;
      (void)node.GetNamespaceURI();
      KELXMLDOMNamedNodeMap attributes = node.GetAttributes();
      for (int i = 0; i < attributes.GetLength(); ++i) {
        KELXMLDOMNode attribute = attributes.Item(i);
        // An attribute reached by its position must also be found by its own name.
        if (attributes.GetNamedItem(attribute.GetNodeName()).IsNull())
          __builtin_trap();
        for (std::string_view text : {attribute.GetNodeNameView(), attribute.GetNodeValueView()})
          if (KELUnicodeString(text).ConvertToUTF8() != text)
            __builtin_trap();
      }
    }
    // A parsed document holds UTF-8 only: names and values read in place are
    // what a Unicode text made of them keeps.
    for (std::string_view text : {node.GetQualifiedNameView(), node.GetNodeValueView()})
      if (KELUnicodeString(text).ConvertToUTF8() != text)
        __builtin_trap();
    (void)node.GetNodeValue();
    // Each child must name this node as its parent before it is queued, which ties the downward
    // links to the upward ones.
    for (KELXMLDOMNode child = node.GetFirstChild(); child; child = child.GetNextSibling()) {
      if (!(child.GetParentNode() == node))
        __builtin_trap();
      pending.push_back(child);
    }
  }
  return elements;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  if (FAILED(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder)))
    __builtin_trap();
  KELXMLDOMDocument document;
  std::string_view text(reinterpret_cast<const char *>(data), size);
  if (FAILED(builder->ParseText(text, document, {{"KELDoValidation", "false"}}, "fuzz.xml"))) {
    // A failed parse must leave the document null and report an error that begins with the name
    // passed to ParseText.
    if (!document.IsNull() || !builder->GetLastError().StartsWith("fuzz.xml:"))
      __builtin_trap();
    return 0;
  }
  int elements = CountElements(document.GetDocumentNode());
  // The walk and both wildcard lookups must count the same elements, the root included:
  // <a><b/><b/></a> has to give 3 each time. A node lost or listed twice by one route shows up as
  // a difference.
  if (elements != document.GetElementsByTagName("*").GetLength() ||
      elements != document.GetElementsByTagNameNS("*", "*").GetLength())
    __builtin_trap();
  (void)document.GetElementsByTagNameNS("urn:com:orvane:settings", "attribute");
  (void)document.GetDocumentElement().GetTextContent();
  return 0;
}
