//===- KELAfrRepository.cpp - One repository as the library holds it -----===//
#include "KELAfrRepository.h"

#include "KELAfrRepositoryKind.h"

// Holds one settings repository of either kind and forwards each operation to it. Open asks
// KELAfrRepositoryKind which kind to fetch and fills just one of the two pointers. Text writes
// branch on the pointer that is set, because the two kinds take different calls; the other
// operations go through Base, which gives the common base class. A holder with neither pointer set
// turns status calls into E_FAIL and names into empty texts.
KELAfrRepository KELAfrRepository::Open(const KELString &name) {
  KELAfrRepository holder;
  if (KELAfrRepositoryKind::IsNewRepoAPI())
    holder._new = KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository(name, 0));
  else
    holder._old = KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository(name, 0, 1, nullptr));
  return holder;
}

KELString KELAfrRepository::GetKindName() const {
  if (_new)
    return "KELSysSettingRepository";
  return _old ? KELString("KELSettingRepository") : KELString();
}

// Null for an empty holder, so each caller tests the result before using it.
KELSettingRepositoryBase *KELAfrRepository::Base() const {
  if (_new)
    return _new.Get();
  return _old.Get();
}

// Can't go through Base: the older kind's WriteSetting takes a trailing 0 that WriteAttr doesn't
// have.
HRESULT KELAfrRepository::WriteText(const KELString &setting, const KELUnicodeString &text) {
  if (_new)
    return _new->WriteAttr(setting, &text);
  return _old ? _old->WriteSetting(setting, &text, 0) : E_FAIL;
}

HRESULT KELAfrRepository::WriteText(const KELString &setting, const KELString &text) {
  if (_new)
    return _new->WriteAttr(setting, &text);
  return _old ? _old->WriteSetting(setting, &text, 0) : E_FAIL;
}

HRESULT KELAfrRepository::GetInfo(const KELString &setting, KELSettingInfo *info) const {
  KELSettingRepositoryBase *base = Base();
  return base ? base->GetInfo(setting, info, 0) : E_FAIL;
}

// A null list with count 0 stands for the whole repository, where the overload below passes on the
// caller's names.
HRESULT KELAfrRepository::ResetToAdminValues() {
  KELSettingRepositoryBase *base = Base();
  return base ? base->ResetToAdminValues(nullptr, 0) : E_FAIL;
}

HRESULT KELAfrRepository::ResetToAdminValues(const char *const *names, int count) {
  KELSettingRepositoryBase *base = Base();
  return base ? base->ResetToAdminValues(names, count) : E_FAIL;
}

HRESULT KELAfrRepository::Commit() {
  KELSettingRepositoryBase *base = Base();
  return base ? base->Commit(0) : E_FAIL;
}

HRESULT KELAfrRepository::Rollback() {
  KELSettingRepositoryBase *base = Base();
  return base ? base->Rollback() : E_FAIL;
}

HRESULT KELAfrRepository::SaveRepository() {
  KELSettingRepositoryBase *base = Base();
  return base ? base->SaveRepository(nullptr) : E_FAIL;
}

KELString KELAfrRepository::GetName() const {
  KELSettingRepositoryBase *base = Base();
  return base ? base->GetName() : KELString();
}
