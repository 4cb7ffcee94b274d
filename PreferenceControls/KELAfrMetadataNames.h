//===- KELAfrMetadataNames.h - Names in the settings metadata ---*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELXMLDOMNode.h"

#include <string_view>

/// The element and attribute names a control looks for in a setting's
/// metadata, compared ignoring ASCII case where they stand in the document,
/// without a copy or a conversion of the name.
class KELAfrMetadataNames {
public:
  /// Whether `node` is an element whose (local) name is `name`.
  static bool IsElementNamed(const KELXMLDOMNode &node, std::string_view name);
  /// Whether `node` (an attribute, or an element) is named `name`.
  static bool IsNamed(const KELXMLDOMNode &node, std::string_view name);
  /// The value of the first child of `element` (the text of "<min>3</min>").
  static KELString FirstChildText(const KELXMLDOMNode &element);
};
