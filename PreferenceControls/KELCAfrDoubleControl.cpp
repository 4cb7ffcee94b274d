//===- KELCAfrDoubleControl.cpp - The control of a double setting ---------===//
#include "KELCAfrDoubleControl.h"

KEL_IMPLEMENT_CLASS(KELCAfrDoubleControl, KELCAfrPreferenceControl, "AfrPreferenceControls")
