//===- KELPlatformRegistration.cpp - The platform's registrations ---------===//
#include "KELPlatformRegistration.h"

#include "KELObjectModel.h"

void KELPlatformRegisterClasses(KELObjectModel &model) { (void)model; }
