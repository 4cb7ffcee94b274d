//===- KELVidLay.h - Base of the layouts ------------------------*- C++ -*-===//
#pragma once

#include "KELVidWidget.h"

/// A layout: a widget whose children are the widgets it arranges. Arrange()
/// places the children (their positions are relative to the layout) and
/// gives the layout the size of the arrangement.
class KELVidLay : public KELVidWidget {
  KEL_DECLARE_CLASS(KELVidLay)
public:
  explicit KELVidLay(KELString name = KELString()) : KELVidWidget(std::move(name)) {}
  KELVidLay(KELVidWidget *parent, KELString name) : KELVidWidget(parent, std::move(name)) {}

  /// Pixels between neighbouring cells.
  void SetSpacing(int spacing) { _spacing = spacing < 0 ? 0 : spacing; }
  int GetSpacing() const { return _spacing; }

  /// The space to arrange in: the layout's dimension when one is set, else
  /// what its owner offers (set by UpdateLayouts from the owner's layout area).
  KELVidDimension GetAvailableSize() const;
  void SetOfferedSize(KELVidDimension size) { _offeredSize = size; }

  /// Places the children and sets the layout's arranged size to the space used.
  virtual void Arrange() = 0;

protected:
  ~KELVidLay() override = default;

private:
  int _spacing = 4;
  KELVidDimension _offeredSize;
};
