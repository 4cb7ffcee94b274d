//===- KELICAfrFormItemBehaviors.h - Sizes and decorations of fields -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELMathPoint2Df.h"
#include "KELString.h"
#include "KELUnicodeString.h"

/// Decorates the fields of a form item. Each operation answers E_FAIL when
/// the form item has no field of that name.
class KELICAfrFormItemBehaviors : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELICAfrFormItemBehaviors";
  virtual HRESULT SetNoColorState(const KELString &field, unsigned char noColor) = 0;
  virtual HRESULT SetTweakerClass(const KELString &field, const KELString &className) = 0;
  virtual HRESULT SetFieldDimension(const KELString &field, const KELMathPoint2Df &size) = 0;
  virtual HRESULT SetFieldLabelDimension(const KELString &field, const KELMathPoint2Df &size) = 0;
  virtual HRESULT SetShortHelp(const KELString &field, const KELUnicodeString &text) = 0;
  virtual HRESULT SetLongHelp(const KELString &field, const KELUnicodeString &text) = 0;
  virtual HRESULT SetUnit(const KELString &field, KELBaseUnknown *unit) = 0;
};
