//===- KELCLocale.cpp - The "C" locale for one scope ----------------------===//
#include "KELCLocale.h"

namespace {
locale_t CLocale() {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return cLocale;
}
} // namespace

KELCLocale::KELCLocale() : _previous(uselocale(CLocale())) {}

KELCLocale::~KELCLocale() { uselocale(_previous); }
