//===- KELBoxingOfint.h - A boxed int -------*- C++ -*-===//
#pragma once

#include "KELBoxingOf.h"

/// A int inside a reference-counted object (a form item field's value).
class KELBoxingOfint : public KELBoxingOf<int> {
  KEL_DECLARE_CLASS(KELBoxingOfint)
public:
  using KELBoxingOf<int>::KELBoxingOf;
  KELUnicodeString GetValueText() const override;
};
