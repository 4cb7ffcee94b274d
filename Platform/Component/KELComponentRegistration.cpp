//===- KELComponentRegistration.cpp - Registrations of one service -------------===//
#include "KELComponentRegistration.h"

#include "KELObjectModel.h"

void KELComponentRegisterClasses(KELObjectModel &model) { (void)model; }
