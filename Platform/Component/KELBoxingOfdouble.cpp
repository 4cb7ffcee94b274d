//===- KELBoxingOfdouble.cpp - A boxed double -------===//
#include "KELBoxingOfdouble.h"

KEL_IMPLEMENT_CLASS(KELBoxingOfdouble, KELBaseUnknown, "Component")
