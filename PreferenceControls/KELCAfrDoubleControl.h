//===- KELCAfrDoubleControl.h - The control of a double setting -*- C++ -*-===//
#pragma once

#include "KELAfrRealControl.h"

/// Shows a "double" setting in a spin box, a slider or a magnitude field (form
/// item "DoubleControl" + setting name) and stores it as double.
class KELCAfrDoubleControl : public KELAfrRealControl<double> {
  KEL_DECLARE_CLASS(KELCAfrDoubleControl)
public:
  explicit KELCAfrDoubleControl(const Arguments &arguments) : KELAfrRealControl<double>(arguments) {}

protected:
  ~KELCAfrDoubleControl() override = default;
  const char *FormItemPrefix() const override { return "DoubleControl"; }
};
