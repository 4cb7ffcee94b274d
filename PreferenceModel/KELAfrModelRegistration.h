//===- KELAfrModelRegistration.h - Registrations of one folder -*- C++ -*-===//
#pragma once

class KELObjectModel;

/// Registers the factories, class-description builders and interface adapters
/// of this folder's classes.
void KELAfrModelRegisterClasses(KELObjectModel &model);
