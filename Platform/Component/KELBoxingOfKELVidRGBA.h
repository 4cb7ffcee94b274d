//===- KELBoxingOfKELVidRGBA.h - A boxed KELVidRGBA -------*- C++ -*-===//
#pragma once

#include "KELBoxingOf.h"
#include "KELVidRGBA.h"

/// A KELVidRGBA inside a reference-counted object (a form item field's value).
class KELBoxingOfKELVidRGBA : public KELBoxingOf<KELVidRGBA> {
  KEL_DECLARE_CLASS(KELBoxingOfKELVidRGBA)
public:
  using KELBoxingOf<KELVidRGBA>::KELBoxingOf;
  KELUnicodeString GetValueText() const override;
};
