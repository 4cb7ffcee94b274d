//===- KELAfrDumpRegistration.h - Registrations of the dump folder -*- C++ -*-===//
#pragma once

class KELObjectModel;

/// Registers the classes of the dumps with `model`.
void KELAfrDumpRegisterClasses(KELObjectModel &model);
