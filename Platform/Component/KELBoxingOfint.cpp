//===- KELBoxingOfint.cpp - A boxed int -------===//
#include "KELBoxingOfint.h"

KEL_IMPLEMENT_CLASS(KELBoxingOfint, KELBaseUnknown, "Component")
