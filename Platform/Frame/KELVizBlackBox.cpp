//===- KELVizBlackBox.cpp - The trace of what a viewer drew ---------------===//
#include "KELVizBlackBox.h"

KEL_IMPLEMENT_CLASS(KELVizBlackBox, KELBaseUnknown, "System")
