//===- KELCAfrIntControl.cpp - The control of an int setting ---------===//
#include "KELCAfrIntControl.h"

KEL_IMPLEMENT_CLASS(KELCAfrIntControl, KELCAfrPreferenceControl, "AfrPreferenceControls")
