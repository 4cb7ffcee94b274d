//===- KELAfrManagerRegistration.cpp - Registrations of one folder ----------------===//
#include "KELAfrManagerRegistration.h"

#include "AfrMePreferenceLightDocumentVid.h"
#include "KELAfrPrefPageStateToggle.h"
#include "KELAfrVidMdlTreeFilterProxy.h"
#include "KELCAfrPreferencesController.h"
#include "KELCAfrPreferencesManager.h"
#include "KELObjectModel.h"

// Registers the folder's classes in one call: four enter the given object model, while the light
// document's window extension keeps its own record and so takes no model.
void KELAfrManagerRegisterClasses(KELObjectModel &model) {
  KELCAfrPreferencesManager::Register(model);
  KELCAfrPreferencesController::Register(model);
  KELAfrPrefPageStateToggle::Register(model);
  KELAfrVidMdlTreeFilterProxy::Register(model);
  AfrMePreferenceLightDocumentVid::Register();
}
