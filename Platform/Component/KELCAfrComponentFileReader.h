//===- KELCAfrComponentFileReader.h - Reads the XML of a component file -*- C++ -*-===//
#pragma once

#include "KELCAfrComponentFile.h"

#include <pugixml.hpp>

#include <vector>

/// Turns the XML document of a component file into its templates, checking
/// each element and attribute and naming the line of the first fault.
class KELCAfrComponentFileReader {
public:
  /// Without `warn`, what the file says that can never hold goes untold.
  KELCAfrComponentFileReader(KELCAfrComponentFile &file, const std::string &text, bool warn = true);

  /// False, with `error` filled, at the first fault.
  bool Read(const pugi::xml_document &document, KELString &error);

  /// "<path>:<line>:<column>" of a byte offset in the text.
  KELString Place(std::ptrdiff_t offset, bool withColumn = false) const;

private:
  bool ReadClass(const pugi::xml_node &node);
  bool ReadViewTemplate(const pugi::xml_node &node);
  bool ReadElement(const pugi::xml_node &node, KELCAfrElementTemplate &element, int depth);
  bool ReadProperty(const pugi::xml_node &node, KELCAfrPropertyTemplate &property);
  bool ReadWidget(const pugi::xml_node &node, KELCAfrWidgetTemplate &widget, int depth);
  bool Fail(const pugi::xml_node &node, const std::string &message);
  bool Required(const pugi::xml_node &node, const char *attribute, KELString &out);
  /// Reports on standard error a condition value that no variable or switch
  /// ever holds; the element stays, as the file says, never included.
  void WarnOfConditionValue(const pugi::xml_node &node, const KELCAfrElementTemplate &element) const;
  int LineOf(const pugi::xml_node &node) const;

  KELCAfrComponentFile &_file;
  bool _warn;
  std::vector<std::size_t> _lineStarts;
  KELString _error;
};
