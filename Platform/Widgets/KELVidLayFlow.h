//===- KELVidLayFlow.h - A layout that fills rows ---------------*- C++ -*-===//
#pragma once

#include "KELVidLay.h"

/// Places its visible children left to right and starts a new row when the
/// next child would pass the available width (GetAvailableSize; no wrapping
/// while it is 0). A row is as high as its highest child.
class KELVidLayFlow : public KELVidLay {
  KEL_DECLARE_CLASS(KELVidLayFlow)
public:
  explicit KELVidLayFlow(KELString name = KELString()) : KELVidLay(std::move(name)) {}
  KELVidLayFlow(KELVidWidget *parent, KELString name) : KELVidLay(parent, std::move(name)) {}

  void Arrange() override;

protected:
  ~KELVidLayFlow() override = default;
  KELVidDimension GetContentSize() const override;

private:
  /// Positions of the children for `availableWidth` (0: one row); the size used.
  KELVidDimension Place(int availableWidth, bool move) const;
};
