//===- KELSettingInfo.cpp - Lock information of one setting ---------------===//
#include "KELSettingInfo.h"

#include "KELSettingCore.h"

// Answers by asking the shared core again on each call, with the stored name as key, so nothing is
// cached and copies address the same setting.
KELSettingInfo::KELSettingInfo() = default;
KELSettingInfo::~KELSettingInfo() = default;
KELSettingInfo::KELSettingInfo(const KELSettingInfo &) = default;
KELSettingInfo &KELSettingInfo::operator=(const KELSettingInfo &) = default;

HRESULT KELSettingInfo::GetLock(char &lock) const {
  // An unfilled object has no core; `lock` then keeps its old value.
  if (!_core)
    return E_FAIL;
  lock = _core->LockCharacter(_setting);
  return S_OK;
}

HRESULT KELSettingInfo::Lock() { return _core ? _core->Lock(_setting) : E_FAIL; }
HRESULT KELSettingInfo::Unlock() { return _core ? _core->Unlock(_setting) : E_FAIL; }

HRESULT KELSettingInfo::GetOrigineValue(KELString *&origin) const {
  // Cleared first, so the caller never holds a stale pointer after E_FAIL.
  origin = nullptr;
  if (!_core)
    return E_FAIL;
  origin = new KELString(_core->Origin(_setting));
  return S_OK;
}
