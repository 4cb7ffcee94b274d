//===- KELAfrRepository.h - One repository as the library holds it -*- C++ -*-===//
#pragma once

#include "KELSettingInfo.h"
#include "KELSettingRepository.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELSysSettingRepository.h"
#include "KELUnicodeString.h"

/// One settings repository as a holder in the preference library keeps it: at
/// most one of the two kinds, and every call branches on which it has (the
/// older kind's ReadSetting/WriteSetting, the newer kind's ReadAttr/WriteAttr).
/// An empty holder answers 0 to reads and E_FAIL to everything else, so a
/// missing repository skips the operation and defaults stay.
class KELAfrRepository {
public:
  KELAfrRepository() = default;
  explicit KELAfrRepository(KELSettingRepository *repository) : _old(repository) {}
  explicit KELAfrRepository(KELSysSettingRepository *repository) : _new(repository) {}

  /// Opens `name` with the kind in use (KELAfrRepositoryKind::IsNewRepoAPI):
  /// GetRepository(name, 0) of the newer kind, GetRepository(name, 0, 1,
  /// nullptr) of the older. Empty when the store gives no repository.
  static KELAfrRepository Open(const KELString &name);

  explicit operator bool() const { return _old || _new; }
  bool IsNewKind() const { return static_cast<bool>(_new); }
  KELSettingRepository *GetSettingRepository() const { return _old.Get(); }
  KELSysSettingRepository *GetSysSettingRepository() const { return _new.Get(); }
  /// The class name of the kind held ("KELSysSettingRepository" or
  /// "KELSettingRepository"), empty when nothing is held.
  KELString GetKindName() const;
  bool operator==(const KELAfrRepository &other) const { return _old == other._old && _new == other._new; }

  /// Reads `count` values (or a text); non-zero when read, else the output stays.
  template <typename T> int Read(const KELString &setting, T *values, int count = 1) const {
    if (_new)
      return _new->ReadAttr(setting, values, count);
    return _old ? _old->ReadSetting(setting, values, count) : 0;
  }
  /// Writes `count` values.
  template <typename T> HRESULT Write(const KELString &setting, const T *values, int count = 1) {
    if (_new)
      return _new->WriteAttr(setting, values, count);
    return _old ? _old->WriteSetting(setting, values, count, 0) : E_FAIL;
  }
  HRESULT WriteText(const KELString &setting, const KELUnicodeString &text);
  HRESULT WriteText(const KELString &setting, const KELString &text);

  HRESULT GetInfo(const KELString &setting, KELSettingInfo *info) const;
  /// Resets the whole repository to its administrator values.
  HRESULT ResetToAdminValues();
  /// Resets the `count` named settings to their administrator values.
  HRESULT ResetToAdminValues(const char *const *names, int count);
  HRESULT Commit();
  HRESULT Rollback();
  HRESULT SaveRepository();
  KELString GetName() const;

private:
  KELSettingRepositoryBase *Base() const;

  KELSmartPtr<KELSettingRepository> _old;
  KELSmartPtr<KELSysSettingRepository> _new;
};
