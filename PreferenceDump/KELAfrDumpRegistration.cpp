//===- KELAfrDumpRegistration.cpp - Registrations of the dump folder ------===//
#include "KELAfrDumpRegistration.h"

#include "KELAfrMePrefODTCheckerCmd.h"

void KELAfrDumpRegisterClasses(KELObjectModel &model) { KELAfrMePrefODTCheckerCmd::Register(model); }
