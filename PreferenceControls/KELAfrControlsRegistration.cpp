//===- KELAfrControlsRegistration.cpp - Registrations of one folder ----------------===//
#include "KELAfrControlsRegistration.h"

#include "KELObjectModel.h"

void KELAfrControlsRegisterClasses(KELObjectModel &model) { (void)model; }
