//===- KELPlatformRegistration.cpp - The platform's registrations ---------===//
#include "KELPlatformRegistration.h"

#include "KELComponentRegistration.h"
#include "KELFrameRegistration.h"
#include "KELIntrospectionRegistration.h"
#include "KELObjectModel.h"
#include "KELWidgetsRegistration.h"

// Fills the given model by running four registration functions in a fixed order; a later
// registration under the same key replaces an earlier one.
void KELPlatformRegisterClasses(KELObjectModel &model) {
  KELIntrospectionRegisterClasses(model);
  KELWidgetsRegisterClasses(model);
  KELComponentRegisterClasses(model);
  KELFrameRegisterClasses(model);
}
