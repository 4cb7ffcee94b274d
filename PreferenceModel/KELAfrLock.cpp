//===- KELAfrLock.cpp - The model node of a lock indicator ----------------===//
#include "KELAfrLock.h"

#include "KELAfrMessageLookup.h"
#include "KELEnvironment.h"
#include "KELICAfrComponent.h"
#include "KELMsgCatalog.h"
#include "KELSYPValue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <memory>

KEL_IMPLEMENT_CLASS(KELAfrLock, KELAfrModelRoot, "AfrPreferences")

namespace {
// The settings store names a value's origin in fixed English forms; each
// has its message in the window's catalog, the level and the folder (or the
// user's folder) as /p1 and /p2.
struct OriginForm {
  const char *prefix;
  const char *suffix;
  const char *key;
};
constexpr OriginForm kOriginForms[] = {
    {"Locked by administration level ", "", "KELAfrLock.Origin.LockedAbove"},
    {"Administered level ", " (locked)", "KELAfrLock.Origin.AdministeredLocked"},
    {"Administered level ", "", "KELAfrLock.Origin.Administered"},
    {"Administration level ", "", "KELAfrLock.Origin.Reference"},
    {"User settings: ", "", "KELAfrLock.Origin.User"},
    {"No value: default", "", "KELAfrLock.Origin.Default"},
};

KELUnicodeString LocalisedOrigin(const KELString &origin) {
  std::string text = origin.Str();
  for (const OriginForm &form : kOriginForms) {
    std::string_view prefix = form.prefix, suffix = form.suffix;
    if (text.size() < prefix.size() + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::string rest = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    KELUnicodeString params[2];
    std::size_t colon = rest.find(": ");
    bool levelled = prefix.find("level") != std::string_view::npos && colon != std::string::npos;
    params[0] = KELUnicodeString(std::string_view(levelled ? rest.substr(0, colon) : rest));
    params[1] = KELUnicodeString(std::string_view(levelled ? rest.substr(colon + 2) : std::string()));
    return KELMsgCatalog::BuildDisplayText("MePreferences", form.key, params, 2, KELUnicodeString(origin));
  }
  return KELUnicodeString(origin);
}

constexpr int kUnchanged = -1;

enum class Shown { Always, WithReferencePath };

/// What one lock character of the store shows. A null icon and kUnchanged
/// leave the lock's icon and mode as they are.
struct LockMode {
  char character;
  const char *icon;
  int mode;
  int editable;
  int enableWidget;
  Shown shown;
  int activation;
};

constexpr LockMode kLockModes[] = {
    {'O', "CheckLock", kUnchanged, 1, 1, Shown::Always, 1},
    {'R', nullptr, kUnchanged, 0, 0, Shown::Always, 1},
    {'V', nullptr, kUnchanged, 1, 1, Shown::Always, 0},
    {'o', nullptr, kUnchanged, 1, 0, Shown::WithReferencePath, 1},
    {'r', "CheckHighLock", 0, 0, 1, Shown::Always, 1},
    {'v', nullptr, kUnchanged, 1, 0, Shown::WithReferencePath, 0},
};

// A character the store does not give counts as an unlocked setting of a
// user ("v").
const LockMode &ModeOf(char character) {
  const auto *found = std::find_if(std::begin(kLockModes), std::end(kLockModes),
                                   [character](const LockMode &mode) { return mode.character == character; });
  return found != std::end(kLockModes) ? *found : kLockModes[std::size(kLockModes) - 1];
}

// Users see the indicator of an unlocked setting only where reference levels
// are configured, that is where an administrator could have locked it.
bool HasReferencePath() { return !KELEnvironment::GetOrEmpty("KELReferenceSettingPath").IsEmpty(); }
} // namespace

KELAfrLock::KELAfrLock() {
  SetRepresentationType("LockWithControlIcon");
  SetVisibility(true);
}

void KELAfrLock::InitLock(const KELUnicodeString &settingName, KELSettingRepository *user,
                          KELSysSettingRepository *system, KELICAfrComponent *controlForm) {
  KELSettingRepositoryBase *source = user ? static_cast<KELSettingRepositoryBase *>(user) : system;
  if (!source)
    return;
  _userRepository = KELSmartPtr<KELSettingRepository>(user);
  _systemRepository = KELSmartPtr<KELSysSettingRepository>(system);
  _lockSettingName = settingName;
  _settingInfo = KELSettingInfo();
  source->GetInfo(settingName, &_settingInfo, 0);
  ComposeToolTip();
  char lock = 0;
  if (FAILED(_settingInfo.GetLock(lock))) {
    _enableWidget = 0;
    return;
  }
  _initialising = 1;
  _editable = ApplyLockMode(lock);
  _initialising = 0;
  if (controlForm)
    controlForm->SetProperty("EnableFlag", KELSYPValue::Int(_editable));
}

void KELAfrLock::ComposeToolTip() {
  KELUnicodeString toolTip = KELAfrMessageLookup::Get("MePreferences", "KELAfrLock.ToolTip");
  KELString *originText = nullptr;
  HRESULT status = _settingInfo.GetOrigineValue(originText);
  std::unique_ptr<KELString> origin(originText);
  if (SUCCEEDED(status) && origin)
    toolTip += LocalisedOrigin(*origin);
  _toolTip = toolTip;
  Announce("ToolTip");
}

int KELAfrLock::ApplyLockMode(char lock) {
  const LockMode &mode = ModeOf(lock);
  if (mode.icon)
    _normalIcon = mode.icon;
  if (mode.mode != kUnchanged)
    _mode = mode.mode;
  SetActivationWidget(mode.activation);
  _mappedVisibility = mode.shown == Shown::Always || HasReferencePath();
  SetVisibility(_mappedVisibility);
  SetAndAnnounce(_enableWidget, mode.enableWidget, "EnableWidget");
  _editable = mode.editable;
  return mode.editable;
}

void KELAfrLock::SetActivationWidget(int activation) {
  if (activation == _activation)
    return;
  if (HoldsRepository()) {
    HRESULT status = activation ? _settingInfo.Lock() : _settingInfo.Unlock();
    // While InitLock applies the store's own state, a refusal (a user, or a
    // higher level's lock) changes nothing that is shown. A toggle the store
    // refuses keeps the state, and the notice puts the view back to it.
    if (FAILED(status) && !_initialising) {
      Announce("ActivationWidget");
      return;
    }
  }
  _activation = activation;
  if (HoldsRepository() && !_initialising)
    SetNormalIcon(activation ? "CheckLock" : "CheckUnlock");
  Announce("ActivationWidget");
}

void KELAfrLock::SetSettingName(const KELUnicodeString &name) { SetAndAnnounce(_settingName, name, "Name"); }

void KELAfrLock::SetNormalIcon(const KELUnicodeString &icon) { SetAndAnnounce(_normalIcon, icon, "NormalIcon"); }

void KELAfrLock::SetControlIcon(const KELUnicodeString &icon) {
  _controlIcon = icon;
  Announce("ControlIcon");
}

KELBaseUnknown *KELAfrLock::GenericRepCreation(KELBaseUnknown *container) {
  SetVisibility(_mappedVisibility);
  return KELAfrModelRoot::GenericRepCreation(container);
}

void KELAfrLock::SetPresentedView(KELBaseUnknown *view) {
  if (view != _presentedView.Get())
    _presentedView = KELSmartPtr<KELBaseUnknown>(view);
}

void KELAfrLock::WriteOwnSnapshot(nlohmann::json &out) const {
  out["setting"] = _lockSettingName.ConvertToUTF8();
  out["normalIcon"] = _normalIcon.ConvertToUTF8();
  out["activationWidget"] = _activation;
  out["enableWidget"] = _enableWidget;
  out["mode"] = _mode;
  out["editable"] = _editable;
  out["toolTip"] = _toolTip.ConvertToUTF8();
  out["controlIcon"] = _controlIcon.ConvertToUTF8();
}
