//===- KELAfrManagerRegistration.cpp - Registrations of one folder ----------------===//
#include "KELAfrManagerRegistration.h"

#include "KELObjectModel.h"

void KELAfrManagerRegisterClasses(KELObjectModel &model) { (void)model; }
