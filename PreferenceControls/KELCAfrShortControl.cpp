//===- KELCAfrShortControl.cpp - The control of a short setting ---------===//
#include "KELCAfrShortControl.h"

KEL_IMPLEMENT_CLASS(KELCAfrShortControl, KELCAfrPreferenceControl, "AfrPreferenceControls")
