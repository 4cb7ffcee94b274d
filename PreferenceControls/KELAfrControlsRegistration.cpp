//===- KELAfrControlsRegistration.cpp - Registrations of one folder ----------------===//
#include "KELAfrControlsRegistration.h"

#include "KELObjectModel.h"

// Controls are made by their item through KELCAfrPreferenceControl::CreateForDataType,
// with the item's form, page and repositories, never by class name; their run-time
// classes answer type queries without a registration. The folder has nothing to add
// to the object model.
void KELAfrControlsRegisterClasses(KELObjectModel &model) { (void)model; }
