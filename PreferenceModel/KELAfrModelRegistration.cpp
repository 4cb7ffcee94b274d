//===- KELAfrModelRegistration.cpp - Registrations of one folder ----------------===//
#include "KELAfrModelRegistration.h"

#include "KELObjectModel.h"

void KELAfrModelRegisterClasses(KELObjectModel &model) { (void)model; }
