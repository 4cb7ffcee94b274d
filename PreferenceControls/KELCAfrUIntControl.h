//===- KELCAfrUIntControl.h - The control of an unsigned int setting -*- C++ -*-===//
#pragma once

#include "KELAfrIntegerControl.h"

/// Shows a "uint" setting in a spin box, a slider or a magnitude field (form
/// item "UIntControl" + setting name) and stores it as unsigned int.
class KELCAfrUIntControl : public KELAfrIntegerControl<unsigned int> {
  KEL_DECLARE_CLASS(KELCAfrUIntControl)
public:
  explicit KELCAfrUIntControl(const Arguments &arguments) : KELAfrIntegerControl<unsigned int>(arguments) {}

protected:
  ~KELCAfrUIntControl() override = default;
  const char *FormItemPrefix() const override { return "UIntControl"; }
};
