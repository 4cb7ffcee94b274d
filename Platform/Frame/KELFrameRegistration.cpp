//===- KELFrameRegistration.cpp - Registrations of one service -------------===//
#include "KELFrameRegistration.h"

#include "AfrIDefaultProfileValues.h"
#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELObjectModel.h"
#include "KELProfileDefaultValues.h"

// Enters the preference notification classes in the given object model, then registers
// KELProfileDefaultValues as an implementation of AfrIDefaultProfileValues under its own class
// name.
void KELFrameRegisterClasses(KELObjectModel &model) {
  KELCAfrMePreferencesNotificationManager::RegisterClasses(model);
  model.RegisterImplementation<KELProfileDefaultValues, AfrIDefaultProfileValues>("KELProfileDefaultValues");
}
