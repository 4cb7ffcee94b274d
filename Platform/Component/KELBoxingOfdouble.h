//===- KELBoxingOfdouble.h - A boxed double -------*- C++ -*-===//
#pragma once

#include "KELBoxingOf.h"

/// A double inside a reference-counted object (a form item field's value).
class KELBoxingOfdouble : public KELBoxingOf<double> {
  KEL_DECLARE_CLASS(KELBoxingOfdouble)
public:
  using KELBoxingOf<double>::KELBoxingOf;
  KELUnicodeString GetValueText() const override;
};
