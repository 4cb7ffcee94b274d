//===- KELAfrCheckBoxFields.cpp - The fields of a check box ---------------===//
#include "KELAfrCheckBoxFields.h"

#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"

// Builds the fields of a check box in one of two layouts, chosen by labelClick, and answers the
// value field's name, which differs between them.
KELString KELAfrCheckBoxFields::Add(KELCAfrFormItem &formItem, const KELString &name, int value, int labelWidth,
                                    bool labelClick) {
  auto boxed = KELSmartPtr<KELBoxingOfint>::Adopt(new KELBoxingOfint(value));
  auto width = static_cast<float>(labelWidth);
  KELString field = labelClick ? name : "Boolean_" + name;
  if (labelClick) {
    formItem.AddField(field, "int", "CheckBox", boxed.Get());
  } else {
    formItem.AddField(field, "int", "bool", boxed.Get());
    formItem.AddField(name, "KELUnicodeString", "Label",
                      KELSmartPtr<KELBoxingOfKELUnicodeString>::Adopt(new KELBoxingOfKELUnicodeString()).Get());
  }
  formItem.SetFieldLabelDimension(name, KELMathPoint2Df(width, 20));
  formItem.SetFieldDimension(name, KELMathPoint2Df(1, 1));
  // Here the setting's name is the value field itself, so the 1 by 1 size just given is replaced:
  // a label width of 100 gives 160 by 20.
  if (labelClick)
    formItem.SetFieldDimension(name, KELMathPoint2Df(width + 60, 20));
  return field;
}
