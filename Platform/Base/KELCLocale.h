//===- KELCLocale.h - The "C" locale for one scope --------------*- C++ -*-===//
#pragma once

#include <locale.h>

/// Switches the calling thread to the "C" locale for its lifetime, so that
/// number texts use a decimal point whatever the process locale is.
class KELCLocale {
public:
  KELCLocale();
  ~KELCLocale();
  KELCLocale(const KELCLocale &) = delete;
  KELCLocale &operator=(const KELCLocale &) = delete;

private:
  locale_t _previous;
};
