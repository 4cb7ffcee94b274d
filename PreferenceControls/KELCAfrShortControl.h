//===- KELCAfrShortControl.h - The control of a short setting -*- C++ -*-===//
#pragma once

#include "KELAfrIntegerControl.h"

/// Shows a "short" setting in a spin box, a slider or a magnitude field (form
/// item "ShortControl" + setting name) and stores it as short.
class KELCAfrShortControl : public KELAfrIntegerControl<short> {
  KEL_DECLARE_CLASS(KELCAfrShortControl)
public:
  explicit KELCAfrShortControl(const Arguments &arguments) : KELAfrIntegerControl<short>(arguments) {}

protected:
  ~KELCAfrShortControl() override = default;
  const char *FormItemPrefix() const override { return "ShortControl"; }
};
