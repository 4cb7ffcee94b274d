//===- KELAfrCheckBoxFields.h - The fields of a check box -------*- C++ -*-===//
#pragma once

#include "KELString.h"

class KELCAfrFormItem;

/// The fields of a check box, shared by the boolean control and the "Bool"
/// representation of the text and place-holder controls. Without the label
/// click switch: the value field "Boolean_" + Name (int, "bool") and the
/// label field Name; with it, one field Name (int, "CheckBox") whose label
/// is its own and can be clicked.
class KELAfrCheckBoxFields {
public:
  /// Adds the fields showing `value`; answers the value field's name.
  static KELString Add(KELCAfrFormItem &formItem, const KELString &name, int value, int labelWidth, bool labelClick);
};
