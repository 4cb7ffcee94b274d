//===- KELBoxingOfKELUnicodeString.cpp - A boxed KELUnicodeString -------===//
#include "KELBoxingOfKELUnicodeString.h"

KEL_IMPLEMENT_CLASS(KELBoxingOfKELUnicodeString, KELBaseUnknown, "Component")
