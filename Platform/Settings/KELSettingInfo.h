//===- KELSettingInfo.h - Lock information of one setting -------*- C++ -*-===//
#pragma once

#include "KELStatus.h"
#include "KELString.h"

#include <memory>
#include <string>

class KELSettingCore;

/// The lock information of one setting of one repository, filled by the
/// repositories' GetInfo. It stays attached to the repository: GetLock and
/// GetOrigineValue answer for the setting as it is at the moment of the call.
/// An information that GetInfo has not filled answers E_FAIL to everything.
class KELSettingInfo {
public:
  KELSettingInfo();
  ~KELSettingInfo();
  KELSettingInfo(const KELSettingInfo &);
  KELSettingInfo &operator=(const KELSettingInfo &);

  /// The lock character. User mode: 'r' when a reference level locks the
  /// setting, else 'v'. Administrator mode: 'R' when a level above the
  /// administered one locks it, 'O' when the administered level locks it,
  /// else 'V'. Result S_OK, or E_FAIL when not filled.
  HRESULT GetLock(char &lock) const;
  /// Locks the setting at the administered level. Succeeds only in
  /// administrator mode on a setting not locked by a higher level; otherwise
  /// E_ACCESSDENIED and nothing changes. The administered level takes the
  /// value the setting shows when it has none of its own. The lock is a
  /// working change like a write: Rollback undoes it, SaveRepository keeps it.
  HRESULT Lock();
  /// Lifts the administered level's lock; refused like Lock.
  HRESULT Unlock();
  /// A new text naming where the setting's value comes from (the caller
  /// deletes it): "Locked by administration level N: <folder>",
  /// "Administration level N: <folder>", "Administered level N: <folder>",
  /// "User settings: <folder>" or "No value: default". S_OK, or E_FAIL when
  /// not filled (then `origin` is null).
  HRESULT GetOrigineValue(KELString *&origin) const;

  /// The setting's name; empty when not filled.
  const std::string &GetSettingName() const { return _setting; }

private:
  friend class KELSettingRepositoryBase;
  std::shared_ptr<KELSettingCore> _core;
  std::string _setting;
};
