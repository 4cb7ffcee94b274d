//===- KELAfrModelRegistration.cpp - Registrations of one folder ----------------===//
#include "KELAfrModelRegistration.h"

#include "KELAfrCtlTweakerToolsOptionPage.h"
#include "KELAfrMorePreferences.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPrefItemGroup.h"
#include "KELCAfrPreferencePage.h"
#include "KELObjectModel.h"

// Calls each class's own Register, so one call brings the page, item, group, more-options section
// and tools option page into `model`; the lock node has KELAfrLockRegisterClasses instead.
void KELAfrModelRegisterClasses(KELObjectModel &model) {
  KELCAfrPreferencePage::Register(model);
  KELAfrPrefItem::Register(model);
  KELAfrPrefItemGroup::Register(model);
  KELAfrMorePreferences::Register(model);
  KELAfrCtlTweakerToolsOptionPage::Register(model);
}
