//===- KELIAfrPageManagerServices.cpp - What pages ask of the manager ------===//
#include "KELIAfrPageManagerServices.h"

namespace {
// Keeps the announced manager in one function-local static, null until SetCurrent stores one; both
// accessors reach it through the returned reference.
KELIAfrPageManagerServices *&CurrentServices() {
  static KELIAfrPageManagerServices *current = nullptr;
  return current;
}
} // namespace

KELIAfrPageManagerServices *KELIAfrPageManagerServices::GetCurrent() { return CurrentServices(); }

void KELIAfrPageManagerServices::SetCurrent(KELIAfrPageManagerServices *services) { CurrentServices() = services; }
