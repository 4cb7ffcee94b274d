//===- KELVidLay.cpp - Base of the layouts --------------------------------===//
#include "KELVidLay.h"

KEL_IMPLEMENT_CLASS(KELVidLay, KELVidWidget, "VisualizationBase")
