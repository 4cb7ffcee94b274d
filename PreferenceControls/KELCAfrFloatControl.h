//===- KELCAfrFloatControl.h - The control of a float setting -*- C++ -*-===//
#pragma once

#include "KELAfrRealControl.h"

/// Shows a "float" setting in a spin box, a slider or a magnitude field (form
/// item "FloatControl" + setting name) and stores it as float.
class KELCAfrFloatControl : public KELAfrRealControl<float> {
  KEL_DECLARE_CLASS(KELCAfrFloatControl)
public:
  explicit KELCAfrFloatControl(const Arguments &arguments) : KELAfrRealControl<float>(arguments) {}

protected:
  ~KELCAfrFloatControl() override = default;
  const char *FormItemPrefix() const override { return "FloatControl"; }
};
