//===- KELPAfrProfileServices.cpp - User profiles of the installation -----===//
#include "KELPAfrProfileServices.h"

#include "KELApplicationFrame.h"
#include "KELIFrameSettings.h"
#include "KELPlatformQueries.h"
#include "KELProfile.h"
#include "KELProfileDefaultValues.h"

#include <cstdio>
#include <filesystem>

namespace {
// An empty string means no override. It is created on first use and not deleted, so it can still
// be read during static destruction.
KELString &FolderOverride() {
  static KELString *folder = new KELString();
  return *folder;
}

// Joins the name unchecked, so a caller passes either a name accepted by IsProfileName or a fixed
// one. A profile "Night" becomes "Night.json" in the current folder.
KELString ProfilePath(const KELUnicodeString &name) {
  return (std::filesystem::path(KELPAfrProfileServices::GetProfileFolder().Str()) / (name.ConvertToUTF8() + ".json"))
      .string();
}

// Goes on after a refused setting, so the remaining ones still apply. A refusal turns the result
// into S_FALSE, which FAILED() does not treat as a failure.
HRESULT WriteProfile(const KELProfile &profile, KELIFrameSettings &settings, KELListValKELString &repositories) {
  HRESULT result = S_OK;
  for (const KELProfile::Setting &setting : profile.GetSettings()) {
    if (FAILED(settings.WriteValue(setting.repository, setting.name, setting.value))) {
      std::fprintf(stderr, "Profile \"%s\": the setting \"%s\" of repository \"%s\" was refused\n",
                   profile.GetName().ConvertToChar(), setting.name.ConvertToChar(), setting.repository.ConvertToChar());
      result = S_FALSE;
      continue;
    }
    // Lists a repository once, at its first accepted setting. One whose settings were all refused
    // stays out of the list and is therefore not saved by ApplyProfile.
    if (!repositories.Locate(setting.repository))
      repositories.Append(setting.repository);
  }
  return result;
}
} // namespace

bool KELPAfrProfileServices::IsProfileName(const KELUnicodeString &name) {
  const std::string &text = name.ConvertToUTF8();
  if (text.empty() || text == "." || text == "..")
    return false;
  // The unsigned type matters: as negative chars, the bytes of non-ASCII UTF-8 letters would
  // compare below 0x20 and be rejected.
  for (unsigned char c : text)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
      return false;
  return true;
}

KELString KELPAfrProfileServices::GetProfileFolder() {
  if (!FolderOverride().IsEmpty())
    return FolderOverride();
  return (std::filesystem::path(KELInstallationRoot().Str()) / "resources" / "ApplicationFrame" / "Profiles").string();
}

void KELPAfrProfileServices::SetProfileFolder(const KELString &folder) {
  FolderOverride() = folder;
  // Default values held by the frame may come from the previous folder, so they are cleared
  // together with the change.
  KELApplicationFrame::GetFrame()->SetDefaultProfileValues(nullptr);
}

bool KELPAfrProfileServices::LoadProfile(const KELUnicodeString &name, KELProfile &profile, KELString &error) {
  if (!IsProfileName(name)) {
    error = KELString::Format("\"%s\" is not a profile name (a plain file name without path separators)", name.CStr());
    return false;
  }
  return KELProfile::Load(ProfilePath(name), profile, error);
}

HRESULT KELPAfrProfileServices::ApplyProfile(const KELUnicodeString &name, int mode,
                                             KELListValKELString *appliedRepositories) {
  KELProfile profile;
  KELString error;
  // The whole file is parsed before the first write, so a failure here leaves the settings
  // untouched. The name is tested again only to tell a bad name (E_INVALIDARG) from a missing or
  // broken file (E_FAIL).
  if (!LoadProfile(name, profile, error)) {
    std::fprintf(stderr, "ApplyProfile: %s; no value was changed\n", error.ConvertToChar());
    return IsProfileName(name) ? E_FAIL : E_INVALIDARG;
  }
  KELIFrameSettings *settings = KELApplicationFrame::GetFrame()->GetSettings();
  KELListValKELString repositories;
  HRESULT result = WriteProfile(profile, *settings, repositories);
  // A failed save does not stop the loop, but it replaces an earlier S_OK or S_FALSE with E_FAIL.
  // Values already written are not rolled back.
  if (mode == KELProfileApplyAndSave)
    for (const KELString &repository : repositories)
      if (FAILED(settings->Save(repository))) {
        std::fprintf(stderr, "ApplyProfile: repository \"%s\" could not be saved\n", repository.ConvertToChar());
        result = E_FAIL;
      }
  // Filled even when settings were refused or a save failed; left alone when the profile could not
  // be loaded.
  if (appliedRepositories)
    *appliedRepositories = repositories;
  return result;
}

KELSmartPtr<AfrIDefaultProfileValues> KELPAfrProfileServices::ReadDefaultProfileValues() {
  const KELString path = ProfilePath(KELUnicodeString("Default"));
  // Having no default profile is a normal state and gives null silently; only a file that exists
  // but cannot be read is reported.
  if (!std::filesystem::exists(path.Str()))
    return {};
  KELProfile profile;
  KELString error;
  if (!KELProfile::Load(path, profile, error)) {
    std::fprintf(stderr, "Default profile values: %s; none are used\n", error.ConvertToChar());
    return {};
  }
  return KELSmartPtr<AfrIDefaultProfileValues>::Adopt(new KELProfileDefaultValues(profile));
}
