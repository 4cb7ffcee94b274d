//===- KELSettingRepositoryBase.cpp - What both repository kinds share ----===//
#include "KELSettingRepositoryBase.h"

#include "KELSettingCore.h"
#include "KELSettingRepository.h"
#include "KELSettingStore.h"
#include "KELSysSettingRepository.h"

// Turns the typed calls of both repository kinds into calls on one shared core, which holds the
// values. Numeric overloads pass through ReadNumbers and WriteNumbers, text has its own pair, and
// the KELUnicodeString overloads go through the KELString ones as UTF-8. Arguments of reads,
// writes and GetInfo are checked here before the core is asked; Commit, Rollback and
// ResetToAdminValues go straight on.
KEL_IMPLEMENT_CLASS(KELSettingRepositoryBase, KELBaseUnknown, "System")
KEL_IMPLEMENT_CLASS(KELSettingRepository, KELSettingRepositoryBase, "System")
KEL_IMPLEMENT_CLASS(KELSysSettingRepository, KELSettingRepositoryBase, "System")

KELSettingRepository *KELSettingRepository::GetRepository(const KELSettingName &name, int, int,
                                                          KELSettingController *) {
  return KELSettingStore::OpenRepository(name.View());
}

KELSysSettingRepository *KELSysSettingRepository::GetRepository(const KELSettingName &name, int) {
  return KELSettingStore::OpenSysRepository(name.View());
}

KELSettingRepositoryBase::KELSettingRepositoryBase(std::shared_ptr<KELSettingCore> core) : _core(std::move(core)) {}
KELSettingRepositoryBase::~KELSettingRepositoryBase() = default;

// The header only declares this template, so it can be instantiated only in this file; a further
// number type needs its own ReadValue overload below.
template <typename T>
int KELSettingRepositoryBase::ReadNumbers(const KELSettingName &name, T *values, int count) const {
  // The count is checked before the conversion uses it as the length of `values`.
  if (!values || count < 1 || count > KELSettingMaxCount || !KELSettingCore::IsValidSettingName(name.View()))
    return 0;
  auto value = _core->Value(name.View());
  // All or nothing: a request for 3 numbers answers 3 when the conversion succeeds and 0
  // otherwise, never 1 or 2.
  return value && value->ConvertTo(values, count) ? count : 0;
}

template <typename T>
HRESULT KELSettingRepositoryBase::WriteNumbers(const KELSettingName &name, const T *values, int count) {
  // Null is tested first, so a null pointer with a count of 0 answers E_POINTER, not E_INVALIDARG.
  if (!values)
    return E_POINTER;
  if (count < 1 || count > KELSettingMaxCount || !KELSettingCore::IsValidSettingName(name.View()))
    return E_INVALIDARG;
  return _core->Write(name.View(), KELSettingValue::Make(values, count));
}

int KELSettingRepositoryBase::ReadValue(const KELSettingName &name, int *values, int count) const {
  return ReadNumbers(name, values, count);
}
int KELSettingRepositoryBase::ReadValue(const KELSettingName &name, short *values, int count) const {
  return ReadNumbers(name, values, count);
}
int KELSettingRepositoryBase::ReadValue(const KELSettingName &name, unsigned int *values, int count) const {
  return ReadNumbers(name, values, count);
}
int KELSettingRepositoryBase::ReadValue(const KELSettingName &name, float *values, int count) const {
  return ReadNumbers(name, values, count);
}
int KELSettingRepositoryBase::ReadValue(const KELSettingName &name, double *values, int count) const {
  return ReadNumbers(name, values, count);
}

int KELSettingRepositoryBase::ReadValue(const KELSettingName &name, KELString *text, int count) const {
  // A text is a single value, so a count of 2 answers 0 even when the setting holds a text.
  if (!text || count != 1 || !KELSettingCore::IsValidSettingName(name.View()))
    return 0;
  // The text is fetched into a local, so `*text` is assigned only once GetText has succeeded.
  std::string read;
  auto value = _core->Value(name.View());
  if (!value || !value->GetText(read))
    return 0;
  *text = KELString(std::move(read));
  return 1;
}

int KELSettingRepositoryBase::ReadValue(const KELSettingName &name, KELUnicodeString *text, int count) const {
  // The KELString overload does the checks on name and count; `text` is changed only after it has
  // answered 1.
  KELString read;
  if (!text || !ReadValue(name, &read, count))
    return 0;
  text->BuildFromUTF8(read.View());
  return 1;
}

HRESULT KELSettingRepositoryBase::WriteValue(const KELSettingName &name, const int *values, int count) {
  return WriteNumbers(name, values, count);
}
HRESULT KELSettingRepositoryBase::WriteValue(const KELSettingName &name, const short *values, int count) {
  return WriteNumbers(name, values, count);
}
HRESULT KELSettingRepositoryBase::WriteValue(const KELSettingName &name, const unsigned int *values, int count) {
  return WriteNumbers(name, values, count);
}
HRESULT KELSettingRepositoryBase::WriteValue(const KELSettingName &name, const float *values, int count) {
  return WriteNumbers(name, values, count);
}
HRESULT KELSettingRepositoryBase::WriteValue(const KELSettingName &name, const double *values, int count) {
  return WriteNumbers(name, values, count);
}

HRESULT KELSettingRepositoryBase::WriteValue(const KELSettingName &name, const KELString *text) {
  if (!text)
    return E_POINTER;
  if (!KELSettingCore::IsValidSettingName(name.View()))
    return E_INVALIDARG;
  return _core->Write(name.View(), KELSettingValue::MakeText(text->Str()));
}

HRESULT KELSettingRepositoryBase::WriteValue(const KELSettingName &name, const KELUnicodeString *text) {
  if (!text)
    return E_POINTER;
  // The UTF-8 copy is a local that lives until the nested call returns, and that call checks the
  // name.
  KELString bytes(text->ConvertToUTF8());
  return WriteValue(name, &bytes);
}

HRESULT KELSettingRepositoryBase::GetInfo(const KELSettingName &name, KELSettingInfo *info, int) {
  if (!info)
    return E_POINTER;
  if (!KELSettingCore::IsValidSettingName(name.View()))
    return E_INVALIDARG;
  // Sharing ownership of the core keeps the information usable after this repository object is
  // gone.
  info->_core = _core;
  // KELSettingName is only a view of the caller's text, so the name is copied for use after this
  // call.
  info->_setting = std::string(name.View());
  return S_OK;
}

HRESULT KELSettingRepositoryBase::ResetToAdminValues(const char *const *names, int count) {
  return _core->Reset(names, count);
}
HRESULT KELSettingRepositoryBase::Commit(int) { return _core->Commit(); }
HRESULT KELSettingRepositoryBase::Rollback() { return _core->Rollback(); }

HRESULT KELSettingRepositoryBase::SaveRepository(const char *reserved) {
  // Refused before the core is called, so a non-null argument saves nothing.
  if (reserved)
    return E_INVALIDARG;
  return _core->Save();
}

KELString KELSettingRepositoryBase::GetName() const { return KELString(_core->Name()); }
