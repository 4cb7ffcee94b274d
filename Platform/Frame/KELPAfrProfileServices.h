//===- KELPAfrProfileServices.h - User profiles of the installation -*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELSmartPtr.h"
#include "KELStatus.h"
#include "KELString.h"
#include "KELUnicodeString.h"

class AfrIDefaultProfileValues;
class KELProfile;

/// How ApplyProfile leaves the values it wrote.
enum KELProfileApplyMode {
  KELProfileApplyAndSave = 0, ///< written and saved: the profile's values persist
  KELProfileApplyOnly = 1,    ///< written as working values only, for the caller to save or roll back
};

/// The user profiles of the installation: named sets of setting values in
/// the profile folder, "resources/ApplicationFrame/Profiles" under the
/// installation root ("KELInstallationRoot"). Profile "Name" is the file
/// "Name.json"; "Default.json" holds the default profile values.
class KELPAfrProfileServices {
public:
  /// Writes the values of profile `name` through the frame's settings
  /// access (KELApplicationFrame::GetSettings). `mode` is a
  /// KELProfileApplyMode; `appliedRepositories`, when given, receives the
  /// repositories written. S_OK when every value was written, S_FALSE when
  /// some were refused (each reported on standard error); negative and
  /// nothing written when the name is not a plain profile name or the file
  /// is missing or broken (reported with its place).
  static HRESULT ApplyProfile(const KELUnicodeString &name, int mode, KELListValKELString *appliedRepositories);

  /// Reads profile `name`; false with a message in `error` otherwise.
  static bool LoadProfile(const KELUnicodeString &name, KELProfile &profile, KELString &error);

  /// The default profile values, or null when the folder has no readable
  /// default profile (a broken one is reported once on standard error).
  static KELSmartPtr<AfrIDefaultProfileValues> ReadDefaultProfileValues();

  /// True for a plain profile name: not empty, no path separator, not "."
  /// or "..", no control character.
  static bool IsProfileName(const KELUnicodeString &name);

  /// The profile folder in use.
  static KELString GetProfileFolder();
  /// Sets the profile folder for hosts and tests (empty: the installation's).
  static void SetProfileFolder(const KELString &folder);
};
