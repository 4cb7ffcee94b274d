//===- KELWidgetsRegistration.h - Registrations of one service -*- C++ -*-===//
#pragma once

class KELObjectModel;

/// Registers the factories and interface adapters of this service's classes.
void KELWidgetsRegisterClasses(KELObjectModel &model);
