//===- KELCAfrUIntControl.cpp - The control of an unsigned int setting -------===//
#include "KELCAfrUIntControl.h"

KEL_IMPLEMENT_CLASS(KELCAfrUIntControl, KELCAfrPreferenceControl, "AfrPreferenceControls")
