//===- KELAfrModelRegistration.cpp - Registrations of one folder ----------------===//
#include "KELAfrModelRegistration.h"

#include "KELAfrPrefItem.h"
#include "KELCAfrPreferencePage.h"
#include "KELObjectModel.h"

void KELAfrModelRegisterClasses(KELObjectModel &model) {
  KELCAfrPreferencePage::Register(model);
  KELAfrPrefItem::Register(model);
}
