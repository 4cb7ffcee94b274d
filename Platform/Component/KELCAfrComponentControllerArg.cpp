//===- KELCAfrComponentControllerArg.cpp - One event for a controller -----===//
#include "KELCAfrComponentControllerArg.h"

#include "KELICAfrComponent.h"

KELCAfrComponentControllerArg::KELCAfrComponentControllerArg(KELICAfrComponent *component, KELString eventId)
    : _component(component), _eventId(std::move(eventId)) {}
