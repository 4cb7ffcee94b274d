//===- KELFrameRegistration.cpp - Registrations of one service -------------===//
#include "KELFrameRegistration.h"

#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELObjectModel.h"

void KELFrameRegisterClasses(KELObjectModel &model) { KELCAfrMePreferencesNotificationManager::RegisterClasses(model); }
