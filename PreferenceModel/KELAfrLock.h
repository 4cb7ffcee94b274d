//===- KELAfrLock.h - The model node of a lock indicator --------*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
#include "KELISYPPresenter.h"
#include "KELSettingInfo.h"
#include "KELSettingRepository.h"
#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"
#include "KELUnicodeString.h"

class KELICAfrComponent;

/// The lock indicator of one setting. Settings carry an administrator lock in
/// the settings store; the lock node reads it once (InitLock), shows it as an
/// icon with a tool tip naming where the value comes from, decides whether
/// the setting's control may be edited, and locks or unlocks the setting
/// when its ActivationWidget is toggled.
///
/// Lock characters of the store and what they show:
///
///   char  icon            mode  editable  usable  shown             locked
///   "O"   "CheckLock"     -     1         1       yes               1
///   "R"   -               -     0         0       yes               1
///   "V"   -               -     1         1       yes               0
///   "o"   -               -     1         0       reference path    1
///   "r"   "CheckHighLock" 0     0         1       yes               1
///   "v"   -               -     1         0       reference path    0
///
/// ("-": unchanged; "reference path": shown only when the environment
/// variable "KELReferenceSettingPath" is set and not empty.) Any other
/// character counts as "v".
///
/// Toggling outside InitLock asks the store first: the store refuses in user
/// mode and on a setting locked by a higher level, and then the lock keeps
/// its state and announces "ActivationWidget" again, so that a view that
/// flipped its check mark shows the real state.
class KELAfrLock : public KELAfrModelRoot, public KELISYPPresenter {
  KEL_DECLARE_CLASS(KELAfrLock)
public:
  KELAfrLock();

  /// Reads the lock of `settingName` from `user` (or, without it, from
  /// `system`) and applies its character. Sets the tool tip to the message
  /// "KELAfrLock.ToolTip" of "MePreferences" followed by the value's origin.
  /// With `controlForm`, sets its "EnableFlag" to the editability. A lock
  /// that cannot be read leaves the indicator unusable and the editability
  /// as it was. Without either repository nothing happens. The first call on
  /// a setting whose character is a locked one applies Lock to it (the store
  /// refuses where it must) without changing the icon the mapping chose.
  void InitLock(const KELUnicodeString &settingName, KELSettingRepository *user, KELSysSettingRepository *system,
                KELICAfrComponent *controlForm);
  /// Applies the lock character `lock` (see the class comment) and returns
  /// the editability, 0 or 1. Icon and mode change without notices; the
  /// activation goes through SetActivationWidget; "EnableWidget" is
  /// announced when it changes.
  int ApplyLockMode(char lock);

  int GetActivationWidget() const { return _activation; }
  /// Locks (non-zero) or unlocks (0) the setting held; a value equal to the
  /// current one does nothing. Outside InitLock the icon follows
  /// ("CheckLock" or "CheckUnlock") once the store has agreed.
  void SetActivationWidget(int activation);

  int GetEnableWidget() const { return _enableWidget; }
  int GetMode() const { return _mode; }
  /// Whether the setting's control may be edited (the groups' "ContainerSencitivity").
  int GetEditable() const { return _editable; }

  const KELUnicodeString &GetSettingName() const { return _settingName; }
  /// Stores `name` and announces "Name" when it changed.
  void SetSettingName(const KELUnicodeString &name);
  const KELUnicodeString &GetNormalIcon() const { return _normalIcon; }
  /// Stores `icon` and announces "NormalIcon" when it changed.
  void SetNormalIcon(const KELUnicodeString &icon);
  const KELUnicodeString &GetControlIcon() const { return _controlIcon; }
  /// Stores `icon` and announces "ControlIcon" on every call.
  void SetControlIcon(const KELUnicodeString &icon);
  const KELUnicodeString &GetToolTip() const { return _toolTip; }

  /// The setting whose lock InitLock read; empty before.
  const KELUnicodeString &GetLockSettingName() const { return _lockSettingName; }
  KELSettingRepository *GetSettingRepository() const { return _userRepository.Get(); }
  KELSysSettingRepository *GetSysSettingRepository() const { return _systemRepository.Get(); }

  /// Shows the node as the lock mapping decided (visible before any) and
  /// builds its view.
  KELBaseUnknown *GenericRepCreation(KELBaseUnknown *container) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

  KELBaseUnknown *GetPresentedView() const override { return _presentedView.Get(); }
  void SetPresentedView(KELBaseUnknown *view) override;

protected:
  ~KELAfrLock() override = default;

private:
  bool HoldsRepository() const { return _userRepository || _systemRepository; }
  void ComposeToolTip();

  KELUnicodeString _normalIcon = "CheckUnlock";
  KELUnicodeString _settingName;
  KELSmartPtr<KELBaseUnknown> _presentedView;
  int _activation = 0;
  int _enableWidget = 0;
  int _mode = 1;
  int _editable = 1;
  // The visibility the last applied lock character asks for; a view built
  // later keeps it.
  bool _mappedVisibility = true;
  KELUnicodeString _lockSettingName;
  KELSmartPtr<KELSysSettingRepository> _systemRepository;
  KELSmartPtr<KELSettingRepository> _userRepository;
  KELSettingInfo _settingInfo;
  int _initialising = 0;
  KELUnicodeString _controlIcon;
  KELUnicodeString _toolTip;
};
