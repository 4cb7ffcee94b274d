//===- KELAfrDumpRegistration.cpp - Registrations of the dump folder ------===//
#include "KELAfrDumpRegistration.h"

#include "KELAfrMePrefODTCheckerCmd.h"
#include "KELCAfrPreferencesManager.h"

void KELAfrDumpRegisterClasses(KELObjectModel &model) {
  KELAfrMePrefODTCheckerCmd::Register(model);
  // The command runs only while the manager exists.
  KELAfrMePrefODTCheckerCmd::SetCommandDump([](const KELUnicodeString &fileName) {
    KELCAfrPreferencesManager::GetPreferencesManager()->DumpPrefXMLDataToFile(&fileName);
  });
}
