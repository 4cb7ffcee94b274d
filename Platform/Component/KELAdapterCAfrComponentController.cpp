//===- KELAdapterCAfrComponentController.cpp - Base of component controllers ===//
#include "KELAdapterCAfrComponentController.h"

KEL_IMPLEMENT_CLASS(KELAdapterCAfrComponentController, KELBaseUnknown, "Component")
