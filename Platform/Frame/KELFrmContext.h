//===- KELFrmContext.h - The workbench and workshop in use ------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELString.h"

/// A frame context: the workbench and the workshop that a window works in,
/// which decide the commands and toolbars the frame offers. The context
/// made last is the frame's current one; the frame holds it until the next.
class KELFrmContext : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELFrmContext)
public:
  /// Makes a context and installs it as the frame's current one; the frame
  /// holds the only reference.
  static KELFrmContext *CreateCurrent();

  void SetWorkbenchName(const KELString &name) { _workbench = name; }
  const KELString &GetWorkbenchName() const { return _workbench; }
  void SetWorkshopName(const KELString &name) { _workshop = name; }
  const KELString &GetWorkshopName() const { return _workshop; }

protected:
  KELFrmContext() = default;
  ~KELFrmContext() override = default;

private:
  KELString _workbench;
  KELString _workshop;
};
