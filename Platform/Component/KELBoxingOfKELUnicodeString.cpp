//===- KELBoxingOfKELUnicodeString.cpp - A boxed KELUnicodeString -------===//
#include "KELBoxingOfKELUnicodeString.h"

// Answers the value text of a boxed string with the string itself, unconverted.
KEL_IMPLEMENT_CLASS(KELBoxingOfKELUnicodeString, KELBaseUnknown, "Component")

KELUnicodeString KELBoxingOfKELUnicodeString::GetValueText() const { return GetValue(); }
