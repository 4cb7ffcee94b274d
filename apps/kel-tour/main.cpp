//===- main.cpp - A command-line tour of the platform ---------------------===//
#include "KELEnvironment.h"
#include "KELPlatformQueries.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
// Prints the installation root, interface language, A2X mode and the state of three named switches
// for an installation picked on the command line. The options reach the platform through two
// environment variables, so main sets them before ShowPlatform makes its queries.
void ShowPlatform() {
  std::printf("Installation root : %s\n", KELInstallationRoot().ConvertToChar());
  std::printf("Language          : %s\n", GetUserInterfaceLanguageName().ConvertToChar());
  std::printf("A2X mode          : %s\n", isA2X() ? "on" : "off");
  for (const char *name : {"MePreferenceNewTreeFormat", "PrefrerenceSearch", "MePref_Hide_Empty_Node"})
    std::printf("Switch %-26s: %s\n", name, IsNewRecordVersion(name, 1) ? "on" : "off");
}
} // namespace

int main(int argc, char **argv) {
  CLI::App app{"A tour of the preferences platform on an installation"};
  std::string root;
  std::string language = "English";
  app.add_option("--root", root, "Installation root")->required()->check(CLI::ExistingDirectory);
  app.add_option("--language", language, "User-interface language (English, French, German)");
  CLI11_PARSE(app, argc, argv);

  // Made absolute so that the root names the same directory even if the working directory changes
  // later.
  std::string absolute = std::filesystem::absolute(root).string();
  ::setenv("KELInstallationRoot", absolute.c_str(), 1);
  ::setenv("KELUILanguage", language.c_str(), 1);
  ShowPlatform();
  return 0;
}
