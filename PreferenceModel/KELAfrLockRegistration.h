//===- KELAfrLockRegistration.h - Registrations of the lock node -*- C++ -*-===//
#pragma once

class KELObjectModel;

/// Registers the factory "KELAfrLock", its class description (builder
/// "KELAfrLockSYPMetaClassBuilder") and its presenter interface.
void KELAfrLockRegisterClasses(KELObjectModel &model);
