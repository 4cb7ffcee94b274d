//===- KELBoxingOfKELUnicodeString.h - A boxed KELUnicodeString -------*- C++ -*-===//
#pragma once

#include "KELBoxingOf.h"
#include "KELUnicodeString.h"

/// A KELUnicodeString inside a reference-counted object (a form item field's value).
class KELBoxingOfKELUnicodeString : public KELBoxingOf<KELUnicodeString> {
  KEL_DECLARE_CLASS(KELBoxingOfKELUnicodeString)
public:
  using KELBoxingOf<KELUnicodeString>::KELBoxingOf;
  KELUnicodeString GetValueText() const override;
};
