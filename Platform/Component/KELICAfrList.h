//===- KELICAfrList.h - The list interface of a component -------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"
#include "KELString.h"

#include <vector>

/// A component that shows its child components as elements (a tree level):
/// elements can be hidden by name, and some of their models are selected.
class KELICAfrList : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELICAfrList";
  /// Hides (or shows) the element named `name`; E_FAIL when there is none.
  virtual HRESULT SetElementVisibility(const KELString &name, bool visible) = 0;
  HRESULT HideElement(const KELString &name) { return SetElementVisibility(name, false); }
  /// Shows or hides this list itself as an element of the list above it (a
  /// tree node among its siblings), with its model.
  virtual HRESULT SetListVisibility(bool visible) = 0;
  /// The names of the elements shown, in order.
  virtual KELListValKELString GetVisibleElements() const = 0;
  /// Makes `models` the selection; models of no element of this list are skipped.
  virtual HRESULT SetSelection(const std::vector<KELSmartPtr<KELBaseUnknown>> &models) = 0;
  virtual std::vector<KELSmartPtr<KELBaseUnknown>> GetSelection() const = 0;
};
