//===- KELAfrPathComponent.cpp - Where a component came from --------------===//
#include "KELAfrPathComponent.h"

KEL_IMPLEMENT_CLASS(KELAfrPathComponent, KELBaseUnknown, "Component")
