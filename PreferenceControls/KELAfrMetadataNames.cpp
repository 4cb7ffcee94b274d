//===- KELAfrMetadataNames.cpp - Names in the settings metadata -----------===//
#include "KELAfrMetadataNames.h"

#include <algorithm>

namespace {
// Changes only A to Z and leaves other bytes alone, so the comparison does not depend on the
// locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

bool KELAfrMetadataNames::IsNamed(const KELXMLDOMNode &node, std::string_view name) {
  std::string_view own = node.GetNodeNameView();
  // The sizes are compared first because std::equal reads as many characters from `name` as `own`
  // has.
  return own.size() == name.size() && std::equal(own.begin(), own.end(), name.begin(),
                                                 [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

bool KELAfrMetadataNames::IsElementNamed(const KELXMLDOMNode &node, std::string_view name) {
  return node.GetNodeType() == KELXMLDOMNodeType::Element && IsNamed(node, name);
}

KELString KELAfrMetadataNames::FirstChildText(const KELXMLDOMNode &element) {
  // Takes the value of the first child alone; text in later children is not joined to it.
  return KELString(element.GetFirstChild().GetNodeValueView());
}
