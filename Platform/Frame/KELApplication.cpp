//===- KELApplication.cpp - The application of the process ----------------===//
#include "KELApplication.h"

KEL_IMPLEMENT_CLASS(KELApplication, KELCommand, "System")

namespace {
KELSmartPtr<KELApplication> &MainApplication() {
  static KELSmartPtr<KELApplication> *main = new KELSmartPtr<KELApplication>();
  return *main;
}
} // namespace

KELApplication::KELApplication(const KELString &name) : KELCommand(nullptr, name) {}

KELApplication::~KELApplication() = default;

KELApplication *KELApplication::GetMainApplication() { return MainApplication().Get(); }

void KELApplication::SetMainApplication(KELApplication *application) {
  // The previous application is released only once the new one is in place,
  // so that its destructor already sees the new main application.
  KELSmartPtr<KELApplication> previous = MainApplication();
  MainApplication() = application;
}
