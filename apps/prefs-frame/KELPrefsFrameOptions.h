//===- KELPrefsFrameOptions.h - How the host sets up the platform -*- C++ -*-===//
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

/// The platform configuration the host's command line gives: the
/// installation, the settings folders, the language, feature switches,
/// administrator and A2X mode. Apply() sets them before anything of the
/// platform is used, so that values the platform reads once per process are
/// the host's.
struct KELPrefsFrameOptions {
  std::string installationRoot;
  std::string catalogFolders;
  std::string userSettings;
  std::vector<std::string> referenceSettings;
  std::string administeredSettings;
  std::string language;
  std::vector<std::string> switches;
  bool a2x = false;
  std::string library;

  /// Declares the options on `app` (shared by every command).
  void AddTo(CLI::App &app);
  /// Sets the environment and configures the settings store; false with
  /// `error` when the configuration is refused.
  bool Apply(std::string &error) const;
};
