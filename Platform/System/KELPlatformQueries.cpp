//===- KELPlatformQueries.cpp - Queries about the running platform --------===//
#include "KELPlatformQueries.h"

#include "KELEnvironment.h"
#include "KELFeatureSwitches.h"

#include <cstdlib>

namespace {
// atoi reads leading digits and gives 0 for other text: "2x" is 2, "on" is 0.
int NumberOf(const char *variable) {
  auto value = KELEnvironment::Get(variable);
  return value ? std::atoi(value->ConvertToChar()) : 0;
}
} // namespace

int IsNewRecordVersion(const char *name, int version) {
  if (!name)
    return 0;
  // A switch at 3 answers 1 for version 2 and 0 for version 4. Without `version > 0`, asking for
  // version 0 would succeed for an unset switch.
  return KELFeatureSwitches::Get().GetVersion(name) >= version && version > 0 ? 1 : 0;
}

bool isA2X() { return NumberOf("KELA2XMode") != 0; }

int KELDevelopmentStage(int) { return NumberOf("KELDevelopmentStage"); }

KELString GetUserInterfaceLanguageName() {
  auto language = KELEnvironment::Get("KELUILanguage");
  // A variable set to an empty text gives that empty text, not "English".
  return language ? *language : KELString("English");
}

KELString KELInstallationRoot() { return KELEnvironment::GetOrEmpty("KELInstallationRoot"); }
