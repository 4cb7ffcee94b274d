//===- KELCheckFailure.cpp - Reports of broken internal checks ------------===//
#include "KELCheckFailure.h"

#include <cstdio>
#include <mutex>

namespace {
// Counts failed checks, keeps the last report and prints each one. CheckFailure__ updates one
// shared log that the two query functions read, all under the same mutex.
struct CheckLog {
  std::mutex mutex;
  int count = 0;
  std::string last;
};

CheckLog &Log() {
  static CheckLog log;
  return log;
}
} // namespace

void CheckFailure__(const char *message, const char *source) {
  std::string text = std::string(message ? message : "") + " (" + (source ? source : "") + ")";
  {
    // The lock ends with this block, so printing does not hold up other threads that need the log.
    std::lock_guard lock(Log().mutex);
    ++Log().count;
    Log().last = text;
  }
  std::printf("Check failure: %s\n", text.c_str());
  std::fflush(stdout);
}

void Check_TRUE_Failed__(const char *expression, const char *source) { CheckFailure__(expression, source); }

int KELCheckFailureCount() {
  std::lock_guard lock(Log().mutex);
  return Log().count;
}

std::string KELLastCheckFailure() {
  std::lock_guard lock(Log().mutex);
  return Log().last;
}
