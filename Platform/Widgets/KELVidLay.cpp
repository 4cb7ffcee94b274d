//===- KELVidLay.cpp - Base of the layouts --------------------------------===//
#include "KELVidLay.h"

// Picks the space to arrange in; one positive side of the layout's own dimension is enough to
// override the offered size.
KEL_IMPLEMENT_CLASS(KELVidLay, KELVidWidget, "VisualizationBase")

KELVidDimension KELVidLay::GetAvailableSize() const {
  KELVidDimension dimension = GetDimension();
  return dimension.width > 0 || dimension.height > 0 ? dimension : _offeredSize;
}
