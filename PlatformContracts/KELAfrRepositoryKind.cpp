//===- KELAfrRepositoryKind.cpp - Which repository kind is in use ---------===//
#include "KELAfrRepositoryKind.h"

#include "KELEnvironment.h"

#include <atomic>

// Picks the repository kind from the environment; a zero answer is latched in an atomic flag for
// later calls.
int KELAfrRepositoryKind::IsNewRepoAPI() {
  static std::atomic<bool> stayedOld{false};
  if (stayedOld.load())
    return 0;
  if (KELEnvironment::IsSet("MePref_OldRepoAPIs")) {
    stayedOld.store(true);
    return 0;
  }
  return 1;
}
