//===- KELIntrospectionRegistration.cpp - Registrations of one service -------------===//
#include "KELIntrospectionRegistration.h"

#include "KELObjectModel.h"

void KELIntrospectionRegisterClasses(KELObjectModel &model) { (void)model; }
