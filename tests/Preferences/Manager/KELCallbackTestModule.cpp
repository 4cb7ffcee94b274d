//===- KELCallbackTestModule.cpp - A module whose functions the manager runs for nodes -===//
#include <cstdio>
#include <cstdlib>

namespace {
// Appends `what` as a line to the log named by KEL_CALLBACK_LOG.
void Log(const char *what) {
  const char *path = std::getenv("KEL_CALLBACK_LOG");
  if (!path)
    return;
  if (std::FILE *log = std::fopen(path, "a")) {
    std::fprintf(log, "%s\n", what);
    std::fclose(log);
  }
}
} // namespace

#define KEL_EXPORT extern "C" __attribute__((visibility("default")))

KEL_EXPORT void KELTestAdd() { Log("add"); }
KEL_EXPORT void KELTestRemove() { Log("remove"); }
KEL_EXPORT void KELTestRemoveOnly() { Log("remove only"); }
KEL_EXPORT void KELTestAddOther() { Log("add other"); }
