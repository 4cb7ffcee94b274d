//===- KELPlatformRegistration.h - The platform's registrations -*- C++ -*-===//
#pragma once

class KELObjectModel;

/// Registers every factory and interface adapter of the platform library.
/// Called once, when the object model is first used.
void KELPlatformRegisterClasses(KELObjectModel &model);
