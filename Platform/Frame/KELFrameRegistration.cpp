//===- KELFrameRegistration.cpp - Registrations of one service -------------===//
#include "KELFrameRegistration.h"

#include "KELObjectModel.h"

void KELFrameRegisterClasses(KELObjectModel &model) { (void)model; }
