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
  KELSmartPtr<KELApplication> previous = MainApplication();
  MainApplication() = application;
}
