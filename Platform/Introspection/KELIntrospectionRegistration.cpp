//===- KELIntrospectionRegistration.cpp - Registrations of one service ----===//
#include "KELIntrospectionRegistration.h"

#include "KELObjectModel.h"
#include "KELSYPIntrospectionAdapter.h"

// Hooks the introspection adapter into the given object model, so that queries for
// KELISYPIntrospectable find it there.
void KELIntrospectionRegisterClasses(KELObjectModel &model) { KELSYPIntrospectionAdapter::Register(model); }
