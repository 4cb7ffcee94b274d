//===- KELCAfrFloatControl.cpp - The control of a float setting ---------===//
#include "KELCAfrFloatControl.h"

KEL_IMPLEMENT_CLASS(KELCAfrFloatControl, KELCAfrPreferenceControl, "AfrPreferenceControls")
