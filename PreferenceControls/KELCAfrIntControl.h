//===- KELCAfrIntControl.h - The control of an int setting -*- C++ -*-===//
#pragma once

#include "KELAfrIntegerControl.h"

/// Shows a "int" setting in a spin box, a slider or a magnitude field (form
/// item "IntControl" + setting name) and stores it as int.
class KELCAfrIntControl : public KELAfrIntegerControl<int> {
  KEL_DECLARE_CLASS(KELCAfrIntControl)
public:
  explicit KELCAfrIntControl(const Arguments &arguments) : KELAfrIntegerControl<int>(arguments) {}

protected:
  ~KELCAfrIntControl() override = default;
  const char *FormItemPrefix() const override { return "IntControl"; }
};
