//===- KELApplication.h - The application of the process --------*- C++ -*-===//
#pragma once

#include "KELCommand.h"

/// An application run by the frame. The process has one main application,
/// which the host sets at start; a batch application is a KELApplication,
/// an application with windows and a user is a KELInteractiveApplication.
class KELApplication : public KELCommand {
  KEL_DECLARE_CLASS(KELApplication)
public:
  explicit KELApplication(const KELString &name);

  /// The main application, or null before the host has set one.
  static KELApplication *GetMainApplication();
  /// Makes `application` the main application (holding a reference; null
  /// forgets the current one).
  static void SetMainApplication(KELApplication *application);

protected:
  ~KELApplication() override;
};
