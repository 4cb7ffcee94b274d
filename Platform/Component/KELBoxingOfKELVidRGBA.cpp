//===- KELBoxingOfKELVidRGBA.cpp - A boxed KELVidRGBA -------===//
#include "KELBoxingOfKELVidRGBA.h"

// Answers the value text of a boxed colour with the colour's own ToText form.
KEL_IMPLEMENT_CLASS(KELBoxingOfKELVidRGBA, KELBaseUnknown, "Component")

KELUnicodeString KELBoxingOfKELVidRGBA::GetValueText() const { return KELUnicodeString(GetValue().ToText()); }
