//===- KELPlatformRegistration.cpp - The platform's registrations ---------===//
#include "KELPlatformRegistration.h"

#include "KELComponentRegistration.h"
#include "KELFrameRegistration.h"
#include "KELIntrospectionRegistration.h"
#include "KELObjectModel.h"
#include "KELWidgetsRegistration.h"

#include <mutex>

// Fills the process's object model by running four registration functions in a fixed order. The
// once flag lets one caller do the work while concurrent callers wait for it to finish.
void KELPlatformRegisterClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    KELObjectModel &model = KELObjectModel::Get();
    KELIntrospectionRegisterClasses(model);
    KELWidgetsRegisterClasses(model);
    KELComponentRegisterClasses(model);
    KELFrameRegisterClasses(model);
  });
}
