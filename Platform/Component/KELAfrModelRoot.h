//===- KELAfrModelRoot.h - The root class of model nodes --------*- C++ -*-===//
#pragma once

#include "KELAfrModelBase.h"

class KELObjectModel;

/// The class that the nodes of component files derive from (pages, items,
/// groups, tree nodes ...). Besides the base node it holds the texts of a
/// tree node: the text shown ("Display"), its tool tip and its icon name.
class KELAfrModelRoot : public KELAfrModelBase {
  KEL_DECLARE_CLASS(KELAfrModelRoot)
public:
  KELAfrModelRoot() = default;

  const KELUnicodeString &GetDisplay() const { return _display; }
  void SetDisplay(const KELUnicodeString &display);
  const KELUnicodeString &GetTooltip() const { return _tooltip; }
  void SetTooltip(const KELUnicodeString &tooltip);
  const KELUnicodeString &GetIcon() const { return _icon; }
  void SetIcon(const KELUnicodeString &icon);

  /// Registers the factories and class descriptions of KELAfrModelBase and
  /// KELAfrModelRoot.
  static void Register(KELObjectModel &model);

protected:
  ~KELAfrModelRoot() override = default;

private:
  KELUnicodeString _display;
  KELUnicodeString _tooltip;
  KELUnicodeString _icon;
};
