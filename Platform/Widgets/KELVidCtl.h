//===- KELVidCtl.h - Base of the interactive controls -----------*- C++ -*-===//
#pragma once

#include "KELVidWidget.h"

/// A control: a widget the user acts on. It carries the name of the style
/// sheet that describes its look and the tool tip shown over it.
class KELVidCtl : public KELVidWidget {
  KEL_DECLARE_CLASS(KELVidCtl)
public:
  explicit KELVidCtl(KELString name = KELString()) : KELVidWidget(std::move(name)) {}
  KELVidCtl(KELVidWidget *parent, KELString name) : KELVidWidget(parent, std::move(name)) {}

  void SetStyleSheetName(const KELString &name) { _styleSheetName = name; }
  const KELString &GetStyleSheetName() const { return _styleSheetName; }

  void SetToolTip(const KELUnicodeString &text) { _toolTip = text; }
  const KELUnicodeString &GetToolTip() const { return _toolTip; }

  /// The descendant named `name` (depth first), or null.
  KELVidWidget *TryRetrieveSypNamedObject(const KELString &name) const { return FindDescendant(name); }

protected:
  ~KELVidCtl() override = default;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  KELString _styleSheetName;
  KELUnicodeString _toolTip;
};
