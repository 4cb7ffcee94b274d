//===- KELIntrospectionRegistration.h - Registrations of one service -*- C++ -*-===//
#pragma once

class KELObjectModel;

/// Registers the factories and interface adapters of this service's classes.
void KELIntrospectionRegisterClasses(KELObjectModel &model);
