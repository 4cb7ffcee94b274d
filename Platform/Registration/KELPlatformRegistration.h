//===- KELPlatformRegistration.h - The platform's registrations -*- C++ -*-===//
#pragma once

/// Registers every factory and interface adapter of the platform library in
/// the process's object model, each service from its own registration
/// function. A program calls it once before it first uses the object model,
/// as it calls the registration function of every library it loads; later
/// calls do nothing. The preference library's own registration calls it.
void KELPlatformRegisterClasses();
