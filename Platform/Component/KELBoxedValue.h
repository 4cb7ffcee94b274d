//===- KELBoxedValue.h - What every boxed value answers ---------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELUnicodeString.h"

/// The part of every boxed value that does not depend on its type, so that
/// a holder of a box of any type asks it with one cast: its value as a
/// field shows it.
class KELBoxedValue : public virtual KELBaseUnknown {
public:
  /// The value in the forms of "%d" (whole numbers) and "%g" (reals), a
  /// text as it is, a colour as its text.
  virtual KELUnicodeString GetValueText() const = 0;
};
