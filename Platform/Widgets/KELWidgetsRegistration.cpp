//===- KELWidgetsRegistration.cpp - Registrations of one service -------------===//
#include "KELWidgetsRegistration.h"

#include "KELObjectModel.h"

void KELWidgetsRegisterClasses(KELObjectModel &model) { (void)model; }
