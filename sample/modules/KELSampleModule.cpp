//===- KELSampleModule.cpp - A module of the sample application with code for its node -===//
//
// The catalog "MePreferences" names this library and two of its functions for
// the node Extensions: the preferences window runs the first each time the
// node is selected and the second when the window goes. Each writes a line to
// the log named by KELSampleModuleLog (nothing without it). The first also
// registers the module's older option page, "SampleDrawingOptions", which a
// page of the node embeds.
#include "KELSampleDrawingOptions.h"

#include "KELObjectModel.h"

#include <cstdio>
#include <cstdlib>

namespace {
void Log(const char *what) {
  const char *path = std::getenv("KELSampleModuleLog");
  if (!path || !*path)
    return;
  if (std::FILE *log = std::fopen(path, "a")) {
    std::fprintf(log, "%s\n", what);
    std::fclose(log);
  }
}
} // namespace

#define KEL_SAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

KEL_SAMPLE_EXPORT void KELSampleModuleNodeShown() {
  KELSampleDrawingOptions::Register(KELObjectModel::Get());
  Log("KELSampleModule: node Extensions shown");
}

KEL_SAMPLE_EXPORT void KELSampleModuleWindowClosed() { Log("KELSampleModule: window closed, callbacks removed"); }
